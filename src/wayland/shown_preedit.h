#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/graphemes.h"

namespace fumblo {

// The text shown at a field's cursor as still being composed, and the last
// ones shown: a browser far behind (taps back to back on a slow phone) may
// tell one shown many jamo ago as if it were text.
class ShownPreedit {
 public:
  static constexpr size_t kRecent = 32;

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  const std::deque<std::string>& recent() const { return recent_; }

  void show(std::string text);
  // The field that showed it is gone: nothing of it is told any more.
  void forget();
  // The preedit without its last count characters; nothing when it holds
  // fewer.
  std::optional<std::string> without(size_t count, const Graphemes& graphemes) const;

 private:
  std::string text_;
  std::deque<std::string> recent_;
};

}  // namespace fumblo
