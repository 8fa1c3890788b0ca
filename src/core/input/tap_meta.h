#pragma once

#include <optional>
#include <string>

namespace fumblo {

// One remembered letter tap: the key it typed, where it landed as fractions
// of the keyboard view, whether it was confirmed, and the key nearest to the
// touch by plain geometry.
struct TapMeta {
  std::string id;
  double fx = 0;
  double fy = 0;
  bool ok = false;
  std::string raw;
  bool operator==(const TapMeta&) const = default;
};

// A tap history entry; empty for a typed character that is not a letter.
using TapEntry = std::optional<TapMeta>;

// The word-ending fix that one backspace may undo, or that is still watched.
struct EndingFix {
  int idx = 0;
  std::string orig;
  std::string key;
  bool operator==(const EndingFix&) const = default;
};

}  // namespace fumblo
