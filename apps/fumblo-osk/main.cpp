// The system keyboard of Wayland phones and tablets.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <chrono>
#include <iostream>

#include "build_settings.h"
#include "platform/sqlite_preferences.h"
#include "qtplatform/resource_locations.h"
#include "qtplatform/stop_signals.h"
#include "wayland/osk.h"
#include "wayland/osk_service.h"
#include "wayland/reconnect_budget.h"

namespace {

// How one connection to the compositor ended.
enum class Ended { quit, dropped, seatTaken };

// Connects to the compositor and runs the keyboard until the program quits
// or the compositor closes the connection. The keyboard saves as it goes,
// and once more as it ends.
Ended serve(const fumblo::Osk::Options& options) {
  fumblo::WaylandDisplay display;
  fumblo::Osk osk(display, options);
  Ended ended = Ended::quit;
  osk.onUnavailable = [&ended] {
    std::cerr << "fumblo-osk: another input method already holds this seat. Stop the keyboard that is running "
                 "(on Phosh: choose Fumblo as the Phosh-OSK alternative and log in again) and start fumblo-osk "
                 "again.\n";
    ended = Ended::seatTaken;
    QCoreApplication::exit(1);
  };
  display.onGone = [&ended](const std::string& why) {
    std::cerr << "fumblo-osk: the compositor closed the connection (" << why << ")\n";
    ended = Ended::dropped;
    QCoreApplication::exit(0);
  };
  display.attachToEventLoop();
  display.flush();
  QGuiApplication::exec();
  return ended;
}

}  // namespace

int main(int argc, char** argv) {
  fumblo::blockStopSignals();  // before any thread exists
  // The program speaks Wayland itself; Qt only paints into its buffers.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("fumblo-osk");
  QCoreApplication::setApplicationVersion(fumblo::build::kVersion);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Fumblo as the system keyboard of a Wayland phone or tablet (Phosh, Sway and other wlroots compositors).");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption data("data", "Data directory for settings and learned data.", "DIR");
  const QCommandLineOption dark("dark", "Dark appearance (default: follow the desktop).");
  const QCommandLineOption light("light", "Light appearance (default: follow the desktop).");
  const QCommandLineOption show("show", "Show the panel at once, without waiting for a field or the shell.");
  const QCommandLineOption trace(
      "trace",
      "Print when a field takes or loses the focus, and how long each activation took to the panel's first frame.");
  parser.addOptions({data, dark, light, show, trace});
  parser.process(app);

  fumblo::Osk::Options options;
  options.dataDir =
      parser.isSet(data) ? std::filesystem::path(parser.value(data).toStdString()) : fumblo::defaultDataDirectory();
  options.resourceDirs = fumblo::resourceRoots();
  if (parser.isSet(dark) || parser.isSet(light)) options.dark = parser.isSet(dark);
  options.showAtStart = parser.isSet(show);
  options.trace = parser.isSet(trace);

  fumblo::SessionClient session(fumblo::OskService::kName, [] { QCoreApplication::exit(0); });
  session.registerClient();
  fumblo::quitOnStopSignals();
  // A socket the compositor handed over (KWin starts its keyboard so) cannot
  // be opened again.
  const bool canConnectAgain = qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
  fumblo::ReconnectBudget budget;
  const auto started = std::chrono::steady_clock::now();
  for (bool first = true;; first = false) {
    Ended ended = Ended::quit;
    try {
      ended = serve(options);
    } catch (const std::exception& error) {
      if (first) {
        std::cerr << "fumblo-osk: " << error.what() << "\n";
        return 1;
      }
      // Connecting again after a drop fails once the compositor has ended.
      std::cerr << "fumblo-osk: the compositor closed the connection and is gone; ending\n";
      return 0;
    }
    if (ended == Ended::seatTaken) return 1;
    if (ended == Ended::quit) return 0;
    if (!canConnectAgain) return 0;
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - started;
    if (!budget.allowAfterDropAt(since.count())) {
      std::cerr << "fumblo-osk: the compositor dropped the keyboard " << fumblo::ReconnectBudget::kMaxDrops + 1
                << " times within " << fumblo::ReconnectBudget::kWindow << " s; giving up\n";
      return 0;
    }
    std::cerr << "fumblo-osk: connecting again\n";
  }
}
