#include "surface/panel_height.h"

#include <algorithm>
#include <cmath>

namespace fumblo {

double PanelHeight::fitted(double designed, double share, std::optional<double> screenHeight) {
  if (!screenHeight || *screenHeight <= 0) return designed;
  // Whole points: the compositor sizes surfaces in them.
  return std::min(designed, std::floor(*screenHeight * share));
}

}  // namespace fumblo
