#pragma once

#include <string>

#include "surface/geometry.h"

namespace fumblo {

// What the keyboard view tells its controller.
class KeyboardViewDelegate {
 public:
  virtual ~KeyboardViewDelegate() = default;
  // A key fired. at: the touch-down point as fractions of the view's width and
  // height; raw: the key nearest to the touch before learned correction.
  virtual void keyPressed(const std::string& id, Point at, const std::string& raw) = 0;
  // Move the insertion point by offset characters (negative: left).
  virtual void moveCursor(int offset) = 0;
  // The finger of a key lifted, after its keyPressed.
  virtual void keyReleased(const std::string& id) = 0;
};

}  // namespace fumblo
