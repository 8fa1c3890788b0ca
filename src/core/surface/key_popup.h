#pragma once

#include <optional>
#include <string>

#include "surface/cap_look.h"
#include "surface/geometry.h"
#include "theme/kb_theme.h"

namespace fumblo {

// The preview bubble over a pressed character key, in the keyboard view's
// coordinates: its outline, fill, stroke, shadow and label.
struct PopupLook {
  Path outline;
  Color fill;
  std::optional<Color> stroke;  // none: no outline stroke
  double strokeWidth = 0;
  Shadow shadow;
  TextLook label;
  bool operator==(const PopupLook&) const = default;
};

PopupLook keyPopup(const Rect& key, const std::string& text, const KBTheme& theme, double containerWidth,
                   Appearance appearance, bool emoji = false);

}  // namespace fumblo
