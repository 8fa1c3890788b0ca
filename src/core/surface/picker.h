#pragma once

#include <optional>
#include <string>
#include <vector>

#include "surface/geometry.h"
#include "surface/key_ids.h"
#include "surface/page.h"

namespace fumblo {

class Learner;

// One laid-out key as the picker sees it.
struct Key {
  std::string id;
  bool isLetter = false;
  int row = 0;
  Rect frame;
  std::optional<keyid::FunctionKey> function;  // read from id once, when the page is built
};

struct Pick {
  size_t index = 0;  // the key the touch meant
  std::string raw;   // the key nearest to the touch by plain geometry
  bool operator==(const Pick&) const = default;
};

// Decides which key a touch at p meant. Non-letter keys own half of every gap
// around them; letters go to the nearest centre, moved by the learned offsets
// and the thumb profile when learning is on, with near-ties settled by the
// learned confusion tallies. learner may be null.
std::optional<Pick> pickKey(const std::vector<Key>& keys, Page page, Point p, const Learner* learner);

}  // namespace fumblo
