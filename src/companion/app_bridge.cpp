/*
 * Turns the companion app's model into values QML can show and passes the user's choices back to
 * it. Getters compute their answer from the model on each call and cache nothing. Choosing a theme
 * or a cap changes the model first and then emits changed, upon which QML reads the notifying
 * properties again. Reports are separate objects, made on request and handed over to the QML
 * engine.
 */
#include "companion/app_bridge.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QVariantMap>

#include "companion/report_bridge.h"
#include "paint/surface_painter.h"

namespace fumblo {

// The store, clock and resources are held by reference, so the caller must keep them alive as long
// as the bridge.
AppBridge::AppBridge(const ThemeStore& store, const MainQueue& clock, const Resources& resources,
                     QUrl settingsAddress, AppModel::Place place, QObject* parent)
    : QObject(parent),
      store_(store),
      clock_(clock),
      resources_(resources),
      settingsAddress_(std::move(settingsAddress)),
      place_(place),
      model_(store) {}

int AppBridge::capIndex() const {
  const auto& caps = KBTheme::caps();
  for (size_t i = 0; i < caps.size(); ++i) {
    if (caps[i].first == model_.capId()) return static_cast<int>(i);
  }
  // A stored cap id that matches no entry shows as the first cap.
  return 0;
}

void AppBridge::setCapIndex(int index) {
  const auto& caps = KBTheme::caps();
  // An index outside the list, such as -1 for no selection, leaves the model alone and emits
  // nothing. Testing for negatives first keeps the later cast to size_t from wrapping.
  if (index < 0 || index >= static_cast<int>(caps.size())) return;
  model_.chooseCap(caps[static_cast<size_t>(index)].first);
  emit changed();
}

QStringList AppBridge::capNames() const {
  QStringList names;
  for (const auto& [id, name] : KBTheme::caps()) names << QString::fromStdString(name);
  return names;
}

// Builds a list of group maps, each holding its list of card maps. The chosen mark is fixed when
// the list is built, so a new choice shows only once changed makes QML read the groups again.
QVariantList AppBridge::groups() const {
  QVariantList out;
  for (const AppModel::Group& group : AppModel::groups()) {
    QVariantList cards;
    for (const KBTheme& theme : AppModel::themes(group.id)) {
      const auto picture = resources_.picturePath(model_.previewName(theme));
      // A theme without a preview picture gets an empty URL, so the key is present on every card.
      cards.append(QVariantMap{
          {"id", QString::fromStdString(theme.id)},
          {"name", QString::fromStdString(theme.name)},
          {"chosen", model_.isChosen(theme.id)},
          {"preview", picture ? QUrl::fromLocalFile(QString::fromStdString(picture->string())) : QUrl()},
      });
    }
    out.append(QVariantMap{{"title", QString::fromStdString(group.title)},
                           {"color", group.id == "color"},
                           {"footer", group.id == "retro" ? QString::fromStdString(AppModel::retroFooter()) : QString()},
                           {"cards", cards}});
  }
  return out;
}

QStringList AppBridge::setupSteps() const {
  QStringList out;
  for (const auto& step : AppModel::setupSteps(place_)) out << QString::fromStdString(step);
  return out;
}

// The namespace is needed: a bare displayFamily() would find this member and call itself without
// end.
QString AppBridge::displayFamily() const { return fumblo::displayFamily(); }

void AppBridge::chooseTheme(const QString& id) {
  model_.chooseTheme(id.toStdString());
  emit changed();
}

void AppBridge::openSettings() const {
  // Only a complete address with a scheme is opened; anything else does nothing.
  if (!settingsAddress_.isValid() || settingsAddress_.scheme().isEmpty()) return;
  QDesktopServices::openUrl(settingsAddress_);
}

QObject* AppBridge::newReport() {
  auto model = std::make_unique<ReportModel>(store_, clock_, std::make_shared<const DayFormatter>(), false);
  auto* bridge = new ReportBridge(std::move(model));
  // The bridge has no parent, so the engine's garbage collector may delete it once QML no longer
  // refers to it, and the report model goes with it.
  QQmlEngine::setObjectOwnership(bridge, QQmlEngine::JavaScriptOwnership);
  return bridge;
}

}  // namespace fumblo
