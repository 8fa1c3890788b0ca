#pragma once

#include <string>
#include <vector>

#include "surface/page.h"

namespace fumblo::sim {

// One key press as the keyboard view would report it.
struct KeyStroke {
  std::string id;
  bool letter = false;   // a letter key, whose case or doubling depends on shift
  bool shifted = false;  // the letter needs shift on when pressed
};

// The key presses that type text from a keyboard starting on the given letter
// page: jamo keys (shifted for the doubled ones), English letters (shifted for
// capitals), the language key between scripts, space, return, and other
// printable ASCII characters as keys of their own (typed as text).
std::vector<KeyStroke> keyStrokesFor(const std::string& text, Page startPage);

}  // namespace fumblo::sim
