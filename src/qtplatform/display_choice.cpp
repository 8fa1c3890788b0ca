#include "qtplatform/display_choice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <iostream>
#include <string>
#include <string_view>

#include "qtplatform/display_probe.h"

namespace fumblo {
namespace {

bool needsNoDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // Whatever follows -- is an operand, so "-- --help" still needs a display.
    if (arg == "--") break;
    for (const std::string_view option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
      if (arg == option) return true;
    }
    if (arg == "--screenshot" || arg.starts_with("--screenshot=")) return true;
  }
  return false;
}

std::string variable(const char* name) { return qEnvironmentVariable(name).toStdString(); }

std::string waylandName(const std::string& name) {
  return "the Wayland display " + (name.empty() ? "wayland-0" : name);
}
std::string xName(const std::string& name) {
  return name.empty() ? "an X display (DISPLAY is not set)" : "the X display " + name;
}

bool cannotOpen(const char* program, const std::string& what) {
  std::cerr << program << ": cannot open " << what << "\n";
  return false;
}

}  // namespace

bool chooseDisplay(int argc, char** argv, const char* program) {
  if (needsNoDisplay(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    return true;
  }
  const std::string wayland = variable("WAYLAND_DISPLAY"), x = variable("DISPLAY");
  // Qt ends a program that cannot reach its display with an abort; asking
  // first turns that into one line and exit status 1.
  if (const std::string platform = variable("QT_QPA_PLATFORM"); !platform.empty()) {
    // A platform chosen by hand is kept; only the two display servers are asked.
    if (platform == "wayland" && !waylandDisplayAnswers(wayland)) return cannotOpen(program, waylandName(wayland));
    if (platform == "xcb" && !xDisplayAnswers(x)) return cannotOpen(program, xName(x));
    return true;
  }
  if (wayland.empty() && x.empty()) {
    std::cerr << program << ": there is no display to show on (neither WAYLAND_DISPLAY nor DISPLAY is set); "
              << "--screenshot FILE draws without one\n";
    return false;
  }
  const bool waylandAnswers = !wayland.empty() && waylandDisplayAnswers(wayland);
  const bool xAnswers = !x.empty() && xDisplayAnswers(x);
  if (waylandAnswers && xAnswers) return true;  // Qt chooses, as it would
  if (waylandAnswers || xAnswers) {
    // Only one answers: Qt must not try the other first and abort on it.
    qputenv("QT_QPA_PLATFORM", QByteArray(waylandAnswers ? "wayland" : "xcb"));
    return true;
  }
  if (wayland.empty()) return cannotOpen(program, xName(x) + " (DISPLAY)");
  if (x.empty()) return cannotOpen(program, waylandName(wayland) + " (WAYLAND_DISPLAY)");
  return cannotOpen(program, waylandName(wayland) + " (WAYLAND_DISPLAY) nor " + xName(x) + " (DISPLAY)");
}

}  // namespace fumblo
