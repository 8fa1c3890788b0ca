// The companion app: choose a theme and a cap shape, practise, read the report.
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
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
  // The variable may hold a list such as "Phosh:GNOME", hence the search inside it rather than a
  // comparison. When neither variable is set both tests fail and the answer is desktop.
  const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  const bool phone =
      desktop.contains("Phosh", Qt::CaseInsensitive) || qEnvironmentVariable("PLASMA_PLATFORM").startsWith("phone");
  return phone ? fumblo::AppModel::Place::phone : fumblo::AppModel::Place::desktop;
}

// Where the guide says register-phosh-osk is: beside the installed app, else
// where the packages put it (a build that is not installed has none).
std::string phoshScript() {
  const auto installed = fumblo::installedBesideCode("share/fumblo/phosh/register-phosh-osk");
  return installed ? installed->string() : "/usr/share/fumblo/phosh/register-phosh-osk";
}

}  // namespace

// Sets up in a fixed order: display, application object, options, then fonts, settings and bridge,
// and the QML last because it reads from the bridge. Bad option values end with 2, a failed start
// or screenshot with 1.
int main(int argc, char** argv) {
  using namespace fumblo;
  // Has to precede the QGuiApplication, whose constructor loads the platform plugin; a choice made
  // after that would come too late.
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
  const QCommandLineOption guide("guide", "Open the guide to turning the keyboard on.");
  const QCommandLineOption data("data", "Data directory for settings.", "DIR");
  const QCommandLineOption dark("dark", "Dark appearance (default: follow the desktop).");
  const QCommandLineOption light("light", "Light appearance (default: follow the desktop).");
  const QCommandLineOption size("size", "Window size in points (default: 390x844).", "WxH");
  parser.addOptions({screenshot, report, guide, data, dark, light, size});
  // Exits the process itself for --help, --version and unknown options, so the code below sees
  // only options declared above.
  parser.process(app);
  AppBridge::Setting setting;
  if (parser.isSet(size)) {
    const QStringList parts = parser.value(size).split('x');
    // Anything but two parts becomes 0, and toInt also gives 0 for text that is no number, so the
    // one range check below catches bad shapes too: "360x720" passes, while "360" and "ax720" are
    // refused.
    const int width = parts.size() == 2 ? parts[0].toInt() : 0, height = parts.size() == 2 ? parts[1].toInt() : 0;
    if (width < 200 || height < 200 || width > 10000 || height > 10000) {
      std::cerr << "fumblo: --size takes a width and a height in points of at least 200, such as 360x720, not '"
                << parser.value(size).toStdString() << "'\n";
      return 2;
    }
    setting.windowSize = QSize(width, height);
  }
  // Refused outright, since the expression below would otherwise let --dark win silently.
  if (parser.isSet(dark) && parser.isSet(light)) {
    std::cerr << "fumblo: --dark and --light cannot both be chosen\n";
    return 2;
  }
  // Without either, the desktop's palette tells.
  setting.dark = parser.isSet(dark) ||
                 (!parser.isSet(light) && QGuiApplication::palette().color(QPalette::Window).lightness() < 128);

  // From here to the engine each local is built after the ones it is given and destroyed before
  // them. Keep that order: the engine must go before the bridge its QML uses, and the bridge
  // before the store, queue and resources passed to it.
  const DirectoryResources resources(resourceRoots());
  // Needs the application object, because Qt's font database cannot be used without it, and comes
  // before the QML is loaded so that its text can find the family.
  ThemeFont::registerOnce([&] { return resources.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
                          [](const std::filesystem::path& file) {
                            QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
                          });
  QtMainQueue queue;
  SqlitePreferences preferences(
      parser.isSet(data) ? std::filesystem::path(parser.value(data).toStdString()) : defaultDataDirectory(),
      build::kAppBundleId, build::kAppGroup);
  const ThemeStore store(preferences, queue);
  // The place and the script path must be filled in before the bridge is built, because it takes
  // the setting by value and would miss later changes.
  setting.place = whereTheKeyboardRuns();
  setting.phoshScript = phoshScript();
  AppBridge bridge(store, queue, resources, setting);
  // A storage problem does not stop the app: it is passed to the bridge and printed, and the start
  // goes on.
  if (const auto problem = preferences.writeProblem()) {
    bridge.setStorageProblem(QString::fromStdString(*problem));
    std::cerr << "fumblo: " << *problem << "\n";
  }

  QQmlApplicationEngine engine;
  // Set before the load so that bindings to "app" resolve when they are first evaluated. The
  // bridge stays owned by this function, not by the engine.
  engine.rootContext()->setContextProperty("app", &bridge);
  engine.load(QUrl("qrc:/fumblo/FumbloApp.qml"));
  // load() returns nothing, so an empty list of root objects is how a QML error shows.
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  // These call functions of the root QML object by name, so renaming them there breaks the options
  // without a compile error. With both options given, the guide is called second.
  if (parser.isSet(report)) QMetaObject::invokeMethod(window, "showReport");
  if (parser.isSet(guide)) QMetaObject::invokeMethod(window, "showGuide");
  if (parser.isSet(screenshot)) {
    // Fires only once exec() below is running, which leaves the window 300 ms to draw. Capturing
    // by reference works because main's locals live until exec() returns, and the status passed to
    // exit() becomes the result of main.
    QTimer::singleShot(300, [&] {
      const bool saved = window->grabWindow().save(parser.value(screenshot));
      if (!saved) std::cerr << "fumblo: cannot write " << parser.value(screenshot).toStdString() << "\n";
      QGuiApplication::exit(saved ? 0 : 1);
    });
  }
  return QGuiApplication::exec();
}
