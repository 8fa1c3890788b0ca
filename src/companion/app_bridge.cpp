/*
 * Presents the theme and cap choices, the setup texts and the report to QML, turning the model's
 * standard C++ values into Qt ones. The lists are built afresh on each call, so they follow the
 * model without a copy to keep in step. A choice goes to the model first and is then announced
 * with changed(), so whoever reads again on the signal gets the new state.
 */
#include "companion/app_bridge.h"

#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include "companion/report_bridge.h"
#include "paint/surface_painter.h"

namespace fumblo {

AppBridge::AppBridge(const ThemeStore& store, const MainQueue& clock, const Resources& resources, Setting setting,
                     QObject* parent)
    : QObject(parent),
      store_(store),
      clock_(clock),
      resources_(resources),
      setting_(std::move(setting)),
      model_(store) {}

// Position of the chosen cap in KBTheme::caps(), the same order capNames() uses, so the index fits
// that list. An id not found there falls back to the first entry.
int AppBridge::capIndex() const {
  const auto& caps = KBTheme::caps();
  for (size_t i = 0; i < caps.size(); ++i) {
    if (caps[i].first == model_.capId()) return static_cast<int>(i);
  }
  return 0;
}

void AppBridge::setCapIndex(int index) {
  const auto& caps = KBTheme::caps();
  // The sign is tested before the cast below, which would turn -1 into a huge index. A refused
  // index changes nothing and emits nothing.
  if (index < 0 || index >= static_cast<int>(caps.size())) return;
  model_.chooseCap(caps[static_cast<size_t>(index)].first);
  emit changed();
}

QStringList AppBridge::capNames() const {
  QStringList names;
  for (const auto& [id, name] : KBTheme::caps()) names << QString::fromStdString(name);
  return names;
}

QVariantList AppBridge::groups() const {
  QVariantList out;
  for (const AppModel::Group& group : AppModel::groups()) {
    QVariantList cards;
    for (const KBTheme& theme : AppModel::themes(group.id)) {
      // A theme without a picture file still gets its card, with an empty URL as the preview.
      const auto picture = resources_.picturePath(model_.previewName(theme));
      cards.append(QVariantMap{
          {"id", QString::fromStdString(theme.id)},
          {"name", QString::fromStdString(theme.name)},
          {"chosen", model_.isChosen(theme.id)},
          {"preview", picture ? QUrl::fromLocalFile(QString::fromStdString(picture->string())) : QUrl()},
      });
    }
    // Every group carries the same four keys, so QML finds an empty footer rather than an
    // undefined one outside "retro".
    out.append(
        QVariantMap{{"title", QString::fromStdString(group.title)},
                    {"color", group.id == "color"},
                    {"footer", group.id == "retro" ? QString::fromStdString(AppModel::retroFooter()) : QString()},
                    {"cards", cards}});
  }
  return out;
}

QStringList AppBridge::setupSteps() const {
  QStringList out;
  for (const auto& step : AppModel::setupSteps(setting_.place)) out << QString::fromStdString(step);
  return out;
}

QVariantList AppBridge::guide() const {
  QVariantList out;
  // The script path goes in along with the place, so the steps can depend on both.
  for (const auto& section : AppModel::guide(setting_.place, setting_.phoshScript)) {
    QStringList steps;
    for (const auto& step : section.steps) steps << QString::fromStdString(step);
    out.append(QVariantMap{{"id", QString::fromStdString(section.id)},
                           {"title", QString::fromStdString(section.title)},
                           {"steps", steps}});
  }
  return out;
}

QString AppBridge::displayFamily() const { return fumblo::displayFamily(); }

void AppBridge::chooseTheme(const QString& id) {
  model_.chooseTheme(id.toStdString());
  emit changed();
}

// Each call makes a new report over the same store and clock. The bridge takes over the model and
// is itself given to the QML engine, which deletes it once no script refers to it, so C++ code
// must neither keep nor delete the pointer.
QObject* AppBridge::newReport() {
  auto model = std::make_unique<ReportModel>(store_, clock_, std::make_shared<const DayFormatter>(), false);
  auto* bridge = new ReportBridge(std::move(model));
  QQmlEngine::setObjectOwnership(bridge, QQmlEngine::JavaScriptOwnership);
  return bridge;
}

}  // namespace fumblo
