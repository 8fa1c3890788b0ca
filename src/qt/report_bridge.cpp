/*
 * Turns the ReportModel's figures into ready-made Korean lines and lists that QML can show. The
 * getters ask the model on each call and keep no copy here. Calls that alter the model's state
 * emit changed() afterwards, so that listeners read the new values; close() only passes the
 * request on.
 */
#include "qt/report_bridge.h"

#include <QFontDatabase>
#include <QVariantMap>

#include "learn/learn_data.h"
#include "platform/graphemes.h"

namespace fumblo {
namespace {

// The model and the literals use UTF-8 std::string, while QML takes QString.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ReportBridge::ReportBridge(std::unique_ptr<ReportModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

void ReportBridge::setEnglish(bool english) {
  model_->setEnglish(english);
  emit changed();
}

QString ReportBridge::headline() const {
  return q("오타 " + std::to_string(model_->at()) + "개 리포트 · " + model_->date());
}

QString ReportBridge::nextLine() const {
  // Reports are counted as 100 typos apart, so after the one at 300 this line names 400.
  return q("다음 리포트는 오타 " + std::to_string(addCount(model_->at(), 100)) + "개 때 올라와요");
}

QString ReportBridge::weekThis() const { return q(std::to_string(model_->weekFixes().first) + "개"); }

// The second figure of the pair covers the seven days before those shown by weekThis().
QString ReportBridge::weekBefore() const {
  return q("그 전 7일 " + std::to_string(model_->weekFixes().second) + "개");
}

QString ReportBridge::totalsLine() const {
  return q("전체 고친 오타 " + std::to_string(model_->total("fixes")) + "개 · 전체 타수 " +
           std::to_string(model_->total("taps")));
}

QVariantList ReportBridge::confusions() const {
  QVariantList out;
  for (const Confusion& c : model_->topConf()) {
    // The label names the intended key first and the one hit instead second; the order of the list
    // is the model's.
    out.append(QVariantMap{{"label", q(c.target + " 치려다 " + c.typed)}, {"count", q(std::to_string(c.count) + "번")}});
  }
  return out;
}

QVariantList ReportBridge::thumbRows() const {
  QVariantList rows;
  const Graphemes graphemes;
  for (const std::string& row : model_->keyRows()) {
    QVariantList cells;
    // Splitting by grapheme rather than by byte keeps a Hangul letter, several bytes long, in one
    // cell.
    for (const auto key : graphemes.split(row)) {
      cells.append(QVariantMap{{"key", q(std::string(key))}, {"arrow", q(model_->arrow(std::string(key)))}});
    }
    // The QVariant wrapper keeps each row a nested list; appending a bare QVariantList would join
    // its cells onto the outer list.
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

QString ReportBridge::displayFamily() const {
  // Gives an empty name when Jua is not among the known fonts, so a missing family is not asked
  // for.
  return QFontDatabase::families().contains("Jua") ? QString("Jua") : QString();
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
