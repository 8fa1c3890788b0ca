/*
 * Scans the raw arguments for options that need no screen, then either selects Qt's offscreen
 * platform through the environment or checks that the session names a display. A QT_QPA_PLATFORM
 * that is already set wins in both cases.
 */
#include "qtplatform/display_choice.h"

#include <QByteArray>
#include <QtGlobal>
#include <iostream>
#include <string_view>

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

}  // namespace

bool chooseDisplay(int argc, char** argv, const char* program) {
  if (needsNoDisplay(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    return true;
  }
  // An empty variable counts as unset here.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
      !qEnvironmentVariableIsEmpty("DISPLAY")) {
    return true;
  }
  std::cerr << program << ": there is no display to show on (neither WAYLAND_DISPLAY nor DISPLAY is set); "
            << "--screenshot FILE draws without one\n";
  return false;
}

}  // namespace fumblo
