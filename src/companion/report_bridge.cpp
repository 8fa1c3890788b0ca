/*
 * Converts the report model's text and lists into Qt types for QML and forwards the form's
 * actions. Getters ask the model afresh each time, so nothing here can go stale. Actions other
 * than close emit changed after the model has acted, so that bindings read the new state.
 */
#include "companion/report_bridge.h"

#include <QVariantMap>

#include "platform/graphemes.h"
#include "paint/surface_painter.h"

namespace fumblo {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The model must not be null: the methods use it without a check.
ReportBridge::ReportBridge(std::unique_ptr<ReportModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

void ReportBridge::setEnglish(bool english) {
  model_->setEnglish(english);
  emit changed();
}

QString ReportBridge::headline() const { return q(model_->headline()); }

QString ReportBridge::nextLine() const { return q(model_->nextLine()); }

QString ReportBridge::weekThis() const { return q(model_->weekThisText()); }

QString ReportBridge::weekBefore() const { return q(model_->weekBeforeText()); }

QString ReportBridge::totalsLine() const { return q(model_->totalsLine()); }

QVariantList ReportBridge::confusions() const {
  QVariantList out;
  for (const Confusion& c : model_->topConf()) {
    // Both label and count reach QML as finished text, so the form does no number formatting.
    out.append(QVariantMap{{"label", q(ReportModel::confusionLabel(c))}, {"count", q(ReportModel::confusionCount(c))}});
  }
  return out;
}

// Makes one list per keyboard row, with a key and its arrow in each cell. Rows are split by
// grapheme, not by byte: ㅂㅈ is six bytes in UTF-8 but must give two cells.
QVariantList ReportBridge::thumbRows() const {
  QVariantList rows;
  const Graphemes graphemes;
  for (const std::string& row : model_->keyRows()) {
    QVariantList cells;
    for (const auto key : graphemes.split(row)) {
      cells.append(QVariantMap{{"key", q(std::string(key))}, {"arrow", q(model_->arrow(std::string(key)))}});
    }
    // The QVariant wrapper keeps the row nested. Appending the bare list would pick QList's
    // overload that joins lists, and two rows of ten would become twenty loose cells.
    rows.append(QVariant(cells));
  }
  return rows;
}

QStringList ReportBridge::reached() const {
  QStringList out;
  for (const auto& line : model_->reached()) out.append(q(line));
  return out;
}

QString ReportBridge::waitingText() const { return q(model_->waitingText()); }

void ReportBridge::setToastOn(bool on) {
  model_->setToastOn(on);
  emit changed();
}

QString ReportBridge::displayFamily() const { return fumblo::displayFamily(); }

void ReportBridge::pressWipe() {
  // One press can alter the label, the enabled state and the reset question together; the single
  // signal refreshes them all.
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

// Emits no changed, unlike the other actions.
void ReportBridge::close() { model_->close(); }

void ReportBridge::reload() {
  model_->reload();
  emit changed();
}

}  // namespace fumblo
