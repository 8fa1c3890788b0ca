#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "report/report_model.h"

namespace fumblo {

// Hands the report screen to QML as the core describes it: its blocks top to
// bottom (each section's header, then its card or its rows on the form), the
// colours and spacing, the question asked before a wipe, and its actions.
// The form itself decides nothing.
class ReportBridge final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool inKeyboard READ inKeyboard CONSTANT)
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
  Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY changed)
  Q_PROPERTY(bool toastOn READ toastOn WRITE setToastOn NOTIFY changed)
  Q_PROPERTY(bool askReset READ askReset NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)
  // {kind: "header", text} or {kind: "card" | "rows", topMargin, rows}; a row
  // is {kind: "text" | "pair" | "choice" | "keys" | "switch" | "button", ...}
  // and a text {text, points, weight, display, body, ink}.
  Q_PROPERTY(QVariantList blocks READ blocks NOTIFY changed)
  Q_PROPERTY(QVariantMap question READ question NOTIFY changed)
  Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)
  Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)

 public:
  // Takes over the model for good; a parent, if given, deletes the bridge and so the model too.
  explicit ReportBridge(std::unique_ptr<ReportModel> model, QObject* parent = nullptr);

  bool inKeyboard() const { return model_->inKeyboard(); }
  bool hasReport() const { return model_->hasReport(); }
  bool english() const { return model_->english(); }
  void setEnglish(bool english);
  bool toastOn() const { return model_->toastOn(); }
  void setToastOn(bool on);
  bool askReset() const { return model_->askReset(); }
  QString title() const;
  QVariantList blocks() const;
  QVariantMap question() const;
  static QVariantMap metrics();
  QString displayFamily() const;

  // The colours of one appearance, by ink and surface name.
  Q_INVOKABLE QVariantMap palette(bool dark) const;
  Q_INVOKABLE void pressWipe();
  Q_INVOKABLE void confirmReset();
  Q_INVOKABLE void cancelReset();
  Q_INVOKABLE void close();
  Q_INVOKABLE void reload();

  // The reference is valid only while the bridge lives. Changes made through it emit no signal, so
  // QML keeps showing the old values until the next changed.
  ReportModel& model() { return *model_; }

 signals:
  // Shared by the notifying properties: one emission makes QML read again every one it has bound.
  // The setters emit it even when the value is the same as before.
  void changed();

 private:
  std::unique_ptr<ReportModel> model_;
};

}  // namespace fumblo
