/*
 * Turns the report model's state into plain Qt maps and lists for QML, and passes the user's
 * actions back to the model. The title, blocks and question are each built from a new reportScreen
 * description when read, so no copy is kept here that could go stale. An action changes the model
 * first and emits changed() after it, so bound properties read the new state. Kinds, inks and
 * fields travel as plain strings, so a rename here must be matched by the QML that reads them.
 */
#include "companion/report_bridge.h"

#include <variant>

#include "paint/surface_painter.h"
#include "report/report_screen.h"

namespace fumblo {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Each name returned is also a key of palette(), so a text's colour can be looked up by its ink.
// There is no default case, which lets a compiler warn about an ink added later; such an ink would
// come out as "text".
QString inkName(ReportInk ink) {
  switch (ink) {
    case ReportInk::secondary:
      return "secondary";
    case ReportInk::headline:
      return "headline";
    case ReportInk::accent:
      return "accent";
    case ReportInk::destructive:
      return "destructive";
    case ReportInk::text:
      break;
  }
  return "text";
}

QVariantMap textMap(const ReportText& text) {
  return {{"text", q(text.text)},         {"points", text.font.points}, {"weight", static_cast<int>(text.font.weight)},
          {"display", text.font.display}, {"body", text.font.body},     {"ink", inkName(text.ink)}};
}

// std::visit needs an overload for each kind of row, so a new ReportRow alternative must get one
// here before blocks() compiles.
struct RowMap {
  QVariantMap operator()(const ReportText& text) const {
    // A text row is flat, with its kind beside the text's own fields; pairs, switches and buttons
    // nest their texts under a name.
    QVariantMap row = textMap(text);
    row["kind"] = "text";
    return row;
  }
  QVariantMap operator()(const ReportPair& pair) const {
    return {{"kind", "pair"}, {"left", textMap(pair.left)}, {"right", textMap(pair.right)}};
  }
  QVariantMap operator()(const ReportChoice& choice) const {
    QStringList names;
    for (const auto& name : choice.names) names.append(q(name));
    return {{"kind", "choice"}, {"names", names}, {"chosen", choice.chosen}};
  }
  QVariantMap operator()(const ReportKeyRow& keys) const {
    QVariantList cells;
    for (const ReportKeyCell& cell : keys.cells) {
      cells.append(QVariantMap{{"key", textMap(cell.key)}, {"arrow", textMap(cell.arrow)}});
    }
    return {{"kind", "keys"}, {"cells", cells}, {"inset", keys.inset}};
  }
  QVariantMap operator()(const ReportSwitch& toggle) const {
    return {{"kind", "switch"}, {"label", textMap(toggle.label)}, {"on", toggle.on}};
  }
  QVariantMap operator()(const ReportButton& button) const {
    return {{"kind", "button"}, {"label", textMap(button.label)}, {"enabled", button.enabled}};
  }
};

}  // namespace

ReportBridge::ReportBridge(std::unique_ptr<ReportModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

// An equal value stops here, so a control that writes back what it has just read sets off no
// further changed().
void ReportBridge::setEnglish(bool english) {
  if (english == model_->english()) return;
  model_->setEnglish(english);
  emit changed();
}

void ReportBridge::setToastOn(bool on) {
  model_->setToastOn(on);
  emit changed();
}

QString ReportBridge::title() const { return q(reportScreen(*model_).title.text); }

// A section gives one block, or two when it has a header: a header and a card of three rows become
// a header block, then a card block holding all three.
QVariantList ReportBridge::blocks() const {
  QVariantList out;
  for (const ReportSection& section : reportScreen(*model_).sections) {
    if (section.header) out.append(QVariantMap{{"kind", "header"}, {"text", textMap(*section.header)}});
    QVariantList rows;
    for (const ReportRow& row : section.rows) rows.append(std::visit(RowMap{}, row));
    out.append(QVariantMap{{"kind", section.card ? "card" : "rows"}, {"topMargin", section.topMargin}, {"rows", rows}});
  }
  return out;
}

QVariantMap ReportBridge::question() const {
  const ReportQuestion question = reportScreen(*model_).question;
  return {{"title", q(question.title)},
          {"message", q(question.message)},
          {"confirm", q(question.confirm)},
          {"cancel", q(question.cancel)}};
}

QVariantMap ReportBridge::metrics() {
  using M = ReportMetrics;
  return {{"formInset", M::formInset},      {"formSpacing", M::formSpacing}, {"lineSpacing", M::lineSpacing},
          {"cardPadding", M::cardPadding},  {"cardSpacing", M::cardSpacing}, {"cardRadius", M::cardRadius},
          {"headerAbove", M::headerAbove},  {"headerBelow", M::headerBelow}, {"keyHeight", M::keyHeight},
          {"keyRadius", M::keyRadius},      {"keyGap", M::keyGap},           {"endSpace", M::endSpace},
          {"pullToReload", M::pullToReload}};
}

// The qualifier is needed: a bare displayFamily() would find this member and call itself without
// end.
QString ReportBridge::displayFamily() const { return fumblo::displayFamily(); }

// The caller passes the appearance in, so switching between light and dark needs no changed() from
// here.
QVariantMap ReportBridge::palette(bool dark) const {
  const ReportPalette& p = reportPalette(dark);
  return {{"background", q(p.background)},
          {"card", q(p.card)},
          {"text", q(p.text)},
          {"secondary", q(p.secondary)},
          {"cell", q(p.cell)},
          {"accent", q(p.accent)},
          {"headline", q(p.headline)},
          {"destructive", q(p.destructive)},
          {"toggleOn", q(p.toggleOn)},
          {"knob", q(p.knob)}};
}

void ReportBridge::pressWipe() {
  model_->pressWipe();
  emit changed();
}

void ReportBridge::confirmReset() {
  model_->confirmReset();
  emit changed();
}

void ReportBridge::cancelReset() {
  model_->cancelReset();
  emit changed();
}

void ReportBridge::close() { model_->close(); }

void ReportBridge::reload() {
  model_->reload();
  emit changed();
}

}  // namespace fumblo
