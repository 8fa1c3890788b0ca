/*
 * Declares the object through which a QML report form reads a report model and acts on it.
 * Property reads go straight to the model, which the bridge owns, and writes and actions pass
 * through methods that emit one shared signal. QML finds the properties and invokable methods by
 * name at run time, so renaming one here breaks the form without a compile error.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "report/report_model.h"

namespace fumblo {

// Hands the report screen model to QML: every value the form shows, and its
// actions. The form itself decides nothing.
class ReportBridge final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool inKeyboard READ inKeyboard CONSTANT)
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
  Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY changed)
  Q_PROPERTY(QString headline READ headline NOTIFY changed)
  Q_PROPERTY(QString nextLine READ nextLine NOTIFY changed)
  Q_PROPERTY(QString weekThis READ weekThis NOTIFY changed)
  Q_PROPERTY(QString weekBefore READ weekBefore NOTIFY changed)
  Q_PROPERTY(QString totalsLine READ totalsLine NOTIFY changed)
  Q_PROPERTY(QVariantList confusions READ confusions NOTIFY changed)
  Q_PROPERTY(QVariantList thumbRows READ thumbRows NOTIFY changed)
  Q_PROPERTY(QStringList reached READ reached NOTIFY changed)
  Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
  Q_PROPERTY(bool toastOn READ toastOn WRITE setToastOn NOTIFY changed)
  Q_PROPERTY(QString wipeLabel READ wipeLabel NOTIFY changed)
  Q_PROPERTY(bool wipeEnabled READ wipeEnabled NOTIFY changed)
  Q_PROPERTY(bool askReset READ askReset NOTIFY changed)
  Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)

 public:
  // Takes over the model for good; a parent, if given, deletes the bridge and so the model too.
  explicit ReportBridge(std::unique_ptr<ReportModel> model, QObject* parent = nullptr);

  // Declared CONSTANT, so QML bindings do not watch it; the model's answer must stay the same for
  // the bridge's lifetime.
  bool inKeyboard() const { return model_->inKeyboard(); }
  bool hasReport() const { return model_->hasReport(); }
  bool english() const { return model_->english(); }
  void setEnglish(bool english);
  QString headline() const;
  QString nextLine() const;
  QString weekThis() const;
  QString weekBefore() const;
  QString totalsLine() const;
  QVariantList confusions() const;
  QVariantList thumbRows() const;
  QStringList reached() const;
  QString waitingText() const;
  bool toastOn() const { return model_->toastOn(); }
  void setToastOn(bool on);
  // The text is made on each read, so a new label appears only after changed is emitted.
  QString wipeLabel() const { return QString::fromStdString(model_->wipeLabel()); }
  bool wipeEnabled() const { return model_->wipeEnabled(); }
  bool askReset() const { return model_->askReset(); }
  QString displayFamily() const;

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
