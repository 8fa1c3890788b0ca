#pragma once

#include "surface/geometry.h"

namespace fumblo {

// The keyboard as it was drawn, in points: as wide as the phone it was drawn
// for and tall enough for its four rows. The key grid's spacing and the
// texts' sizes are written for it; a view of another size lays the same grid
// out in its own.
inline constexpr double kDesignWidth = 390;
inline constexpr double kDesignHeight = 236;
inline constexpr Size kDesignSize{kDesignWidth, kDesignHeight};

// The phone it was drawn for, upright: the window the desktop keyboard and
// the companion app open by default.
inline constexpr Size kPhoneSize{kDesignWidth, 844};

}  // namespace fumblo
