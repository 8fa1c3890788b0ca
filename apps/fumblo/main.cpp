// The companion app: choose a theme and a cap shape, practise, read the report.
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <iostream>

#include "build_settings.h"
#include "platform/sqlite_preferences.h"
#include "companion/app_bridge.h"
#include "qtplatform/display_choice.h"
#include "qtplatform/qt_main_queue.h"
#include "qtplatform/resource_locations.h"
#include "theme/theme_font.h"

namespace {

// A phone shell (Phosh, Plasma Mobile) makes the keyboard its system keyboard;
// anywhere else it is a window or the input method of Qt programs.
fumblo::AppModel::Place whereTheKeyboardRuns() {
  const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  const bool phone = desktop.contains("Phosh", Qt::CaseInsensitive) ||
                     qEnvironmentVariable("PLASMA_PLATFORM").startsWith("phone");
  return phone ? fumblo::AppModel::Place::phone : fumblo::AppModel::Place::desktop;
}

// The settings button opens the guide's section for where the keyboard runs:
// the address chosen when the build was configured, else the README installed
// beside the app (or the source tree's, before it is installed).
QUrl settingsAddress(fumblo::AppModel::Place place) {
  if (*fumblo::build::kSettingsAddress) return QUrl(QString::fromUtf8(fumblo::build::kSettingsAddress));
  const auto installed = fumblo::installedBesideCode("share/doc/fumblo/README.md");
  const std::filesystem::path readme = installed ? *installed : std::filesystem::path(FUMBLO_SOURCE_README);
  QUrl address = QUrl::fromLocalFile(QString::fromStdString(readme.string()));
  address.setFragment(place == fumblo::AppModel::Place::phone ? "on-a-linux-phone" : "setting-up-the-keyboard");
  return address;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fumblo;
  if (!chooseDisplay(argc, argv, "fumblo")) return 1;
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("fumblo");
  QCoreApplication::setApplicationVersion(fumblo::build::kVersion);
  QCommandLineParser parser;
  parser.setApplicationDescription("Fumblo, the companion app of the learning Korean keyboard.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot("screenshot", "Render offscreen to FILE (PNG) and exit.", "FILE");
  const QCommandLineOption report("report", "Open the report screen.");
  const QCommandLineOption data("data", "Data directory for settings.", "DIR");
  parser.addOptions({screenshot, report, data});
  parser.process(app);

  const DirectoryResources resources(resourceRoots());
  ThemeFont::registerOnce([&] { return resources.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
                          [](const std::filesystem::path& file) {
                            QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
                          });
  QtMainQueue queue;
  SqlitePreferences preferences(parser.isSet(data) ? std::filesystem::path(parser.value(data).toStdString())
                                                   : defaultDataDirectory(),
                                build::kAppBundleId, build::kAppGroup);
  const ThemeStore store(preferences, queue);
  const AppModel::Place place = whereTheKeyboardRuns();
  AppBridge bridge(store, queue, resources, settingsAddress(place), place);
  if (const auto problem = preferences.writeProblem()) {
    bridge.setStorageProblem(QString::fromStdString(*problem));
    std::cerr << "fumblo: " << *problem << "\n";
  }

  QQmlApplicationEngine engine;
  engine.rootContext()->setContextProperty("app", &bridge);
  engine.load(QUrl("qrc:/fumblo/FumbloApp.qml"));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (parser.isSet(report)) QMetaObject::invokeMethod(window, "showReport");
  if (parser.isSet(screenshot)) {
    QTimer::singleShot(300, [&] {
      const bool saved = window->grabWindow().save(parser.value(screenshot));
      if (!saved) std::cerr << "fumblo: cannot write " << parser.value(screenshot).toStdString() << "\n";
      QGuiApplication::exit(saved ? 0 : 1);
    });
  }
  return QGuiApplication::exec();
}
