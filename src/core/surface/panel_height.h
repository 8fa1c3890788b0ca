#pragma once

#include <optional>

namespace fumblo {

// How tall the keyboard is on a screen of a given height, in points. A
// phone held upright gets the designed heights; a short screen (a phone
// turned on its side, 360 points high) would be left with a sliver above
// the keyboard, so there the keyboard takes at most half the screen and the
// report screen at most three quarters.
struct PanelHeight {
  static constexpr double kKeyboardShare = 0.5;
  static constexpr double kReportShare = 0.75;

  // The designed height, fitted to the screen (unknown: as designed).
  static double fitted(double designed, double share, std::optional<double> screenHeight);
};

}  // namespace fumblo
