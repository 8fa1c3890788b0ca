#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "app/app_model.h"
#include "learn/day_formatter.h"
#include "platform/main_queue.h"
#include "platform/resources.h"
#include "surface/design_size.h"

namespace fumblo {

class ReportBridge;

// Where the app runs, where register-phosh-osk is installed, the window's
// size in points and whether it is dark.
struct AppSetting {
  AppModel::Place place = AppModel::Place::desktop;
  std::string phoshScript = "/usr/share/fumblo/phosh/register-phosh-osk";
  QSize windowSize = QSizeF(kPhoneSize.width, kPhoneSize.height).toSize();
  bool dark = false;
};

// Hands the companion app's model to QML: the theme cards, the cap picker,
// the fixed texts, and a fresh report screen each time one is pushed.
class AppBridge final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString themeId READ themeId NOTIFY changed)
  Q_PROPERTY(int capIndex READ capIndex WRITE setCapIndex NOTIFY changed)
  Q_PROPERTY(QStringList capNames READ capNames CONSTANT)
  Q_PROPERTY(bool smartPicking READ smartPicking WRITE setSmartPicking NOTIFY changed)
  Q_PROPERTY(QString smartPickingText READ smartPickingText CONSTANT)
  Q_PROPERTY(bool digitHold READ digitHold WRITE setDigitHold NOTIFY changed)
  Q_PROPERTY(QString digitHoldTitle READ digitHoldTitle CONSTANT)
  Q_PROPERTY(QString digitHoldText READ digitHoldText CONSTANT)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
  Q_PROPERTY(QStringList setupSteps READ setupSteps CONSTANT)
  // The guide's sections: {id, title, steps}, where the app runs first.
  Q_PROPERTY(QVariantList guide READ guide CONSTANT)
  Q_PROPERTY(QSize windowSize READ windowSize CONSTANT)
  // A theme preview's height for its width: the keyboard's designed shape.
  Q_PROPERTY(double previewAspect READ previewAspect CONSTANT)
  Q_PROPERTY(bool dark READ dark CONSTANT)
  Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
  Q_PROPERTY(QString learningText READ learningText CONSTANT)
  Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)
  // Why settings cannot be kept in the data folder, or empty.
  Q_PROPERTY(QString storageProblem READ storageProblem NOTIFY changed)

 public:
  using Setting = AppSetting;

  AppBridge(const ThemeStore& store, const MainQueue& clock, const Resources& resources, Setting setting = {},
            QObject* parent = nullptr);

  QString themeId() const { return QString::fromStdString(model_.themeId()); }
  int capIndex() const;
  void setCapIndex(int index);
  QStringList capNames() const;
  bool smartPicking() const { return model_.smartPicking(); }
  void setSmartPicking(bool on) {
    model_.setSmartPicking(on);
    emit changed();
  }
  QString smartPickingText() const { return QString::fromStdString(AppModel::smartPickingText()); }
  bool digitHold() const { return model_.digitHold(); }
  void setDigitHold(bool on) {
    model_.setDigitHold(on);
    emit changed();
  }
  QString digitHoldTitle() const { return QString::fromStdString(AppModel::digitHoldTitle()); }
  QString digitHoldText() const { return QString::fromStdString(AppModel::digitHoldText()); }
  QVariantList groups() const;
  QStringList setupSteps() const;
  QVariantList guide() const;
  QSize windowSize() const { return setting_.windowSize; }
  static double previewAspect() { return kDesignHeight / kDesignWidth; }
  bool dark() const { return setting_.dark; }
  QString versionLine() const { return QString::fromStdString(AppModel::versionLine()); }
  QString learningText() const { return QString::fromStdString(AppModel::learningText()); }
  QString displayFamily() const;
  QString storageProblem() const { return storageProblem_; }
  void setStorageProblem(const QString& problem) {
    storageProblem_ = problem;
    emit changed();
  }

  Q_INVOKABLE void chooseTheme(const QString& id);
  // A report screen in its app form, owned by the caller's QML item.
  Q_INVOKABLE QObject* newReport();

  AppModel& model() { return model_; }

 signals:
  void changed();

 private:
  const ThemeStore& store_;
  const MainQueue& clock_;
  const Resources& resources_;
  Setting setting_;
  AppModel model_;
  QString storageProblem_;
};

}  // namespace fumblo
