#pragma once

#include <optional>
#include <string>

#include "surface/geometry.h"

namespace fumblo {

// The state of one key cap, as the keyboard view sets it. How it looks is
// computed from this, the theme and the appearance (see cap_look.h).
struct KeyCap {
  static constexpr double mongPad = 8;  // right margin of a right-aligned icon

  bool isSpecial = false;  // function-key colours
  bool isDown = false;     // pressed look
  bool isAccent = false;   // the return key in the theme's accent colour
  bool pops = false;       // shows a preview bubble when pressed
  bool emoji = false;      // the label is an emoji, drawn in colour
  double iconScale = 0.72;
  bool iconRight = false;
  std::optional<Point> stickerPos;  // fractions of the cap's size
  std::optional<Point> sprinklePos;

  std::string label;
  double labelFontSize = 22;
  std::string hint;
  bool hintVisible = false;
  std::optional<std::string> icon;      // picture shown on the face
  std::optional<std::string> sticker;   // picture placed at stickerPos
  std::optional<std::string> sprinkle;  // picture placed at sprinklePos

  bool operator==(const KeyCap&) const = default;
};

}  // namespace fumblo
