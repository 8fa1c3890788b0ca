// The system keyboard of Wayland phones and tablets.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <iostream>

#include "platform/sqlite_preferences.h"
#include "qtplatform/resource_locations.h"
#include "qtplatform/stop_signals.h"
#include "wayland/osk.h"
#include "wayland/osk_service.h"

int main(int argc, char** argv) {
  fumblo::blockStopSignals();  // before any thread exists
  // The program speaks Wayland itself; Qt only paints into its buffers.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Both variables are set before QGuiApplication is constructed, because Qt picks its platform
  // plugin there; set afterwards, they would come too late.
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("fumblo-osk");
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Fumblo as the system keyboard of a Wayland phone or tablet (Phosh, Sway and other wlroots compositors).");
  parser.addHelpOption();
  const QCommandLineOption data("data", "Data directory for settings and learned data.", "DIR");
  const QCommandLineOption dark("dark", "Dark appearance (default: follow the desktop).");
  const QCommandLineOption light("light", "Light appearance (default: follow the desktop).");
  const QCommandLineOption show("show", "Show the panel at once, without waiting for a field or the shell.");
  const QCommandLineOption trace("trace", "Print when a field takes or loses the focus, and how long each activation took to the panel's first frame.");
  parser.addOptions({data, dark, light, show, trace});
  parser.process(app);

  fumblo::Osk::Options options;
  options.dataDir = parser.isSet(data) ? std::filesystem::path(parser.value(data).toStdString())
                                       : fumblo::defaultDataDirectory();
  options.resourceDirs = fumblo::resourceRoots();
  // With neither option the field is left untouched, which means following the desktop. With both,
  // dark wins, since the value is simply whether --dark was given.
  if (parser.isSet(dark) || parser.isSet(light)) options.dark = parser.isSet(dark);
  options.showAtStart = parser.isSet(show);
  options.trace = parser.isSet(trace);

  try {
    // Declared before osk, which is built from it, so it is destroyed after it. A std::exception
    // thrown anywhere in this block ends the program with its message and status 1.
    fumblo::WaylandDisplay display;
    fumblo::Osk osk(display, options);
    // Kept apart from the loop's exit code: once the seat was refused the program returns 1, even
    // if a later exit(0) changes what exec() gives back.
    int unavailable = 0;
    osk.onUnavailable = [&unavailable] {
      std::cerr << "fumblo-osk: another input method already holds this seat. Stop the keyboard that is running "
                   "(on Phosh: choose Fumblo as the Phosh-OSK alternative and log in again) and start fumblo-osk "
                   "again.\n";
      unavailable = 1;
      QCoreApplication::exit(1);
    };
    // The compositor ended or dropped the keyboard: say why and end; the
    // keyboard saves as it goes.
    display.onGone = [](const std::string& why) {
      // Losing the connection counts as a normal end, hence status 0.
      std::cerr << "fumblo-osk: the compositor closed the connection (" << why << ")\n";
      QCoreApplication::exit(0);
    };
    // The callback ends the event loop rather than the process, so exec() returns and the objects
    // of this block are destroyed in order.
    fumblo::SessionClient session(fumblo::OskService::kName, [] { QCoreApplication::exit(0); });
    session.registerClient();
    fumblo::quitOnStopSignals();
    display.attachToEventLoop();
    // Wayland requests are buffered in the client, so those made during setup are sent now, before
    // the loop starts waiting for answers.
    display.flush();
    const int code = QGuiApplication::exec();
    return unavailable ? 1 : code;
  } catch (const std::exception& error) {
    std::cerr << "fumblo-osk: " << error.what() << "\n";
    return 1;
  }
}
