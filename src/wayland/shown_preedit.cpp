/*
 * Keeps the composing text shown now and a queue of the latest non-empty ones, oldest first, which
 * showing an empty text leaves untouched.
 */
#include "wayland/shown_preedit.h"

#include <utility>

namespace fumblo {

void ShownPreedit::show(std::string text) {
  text_ = std::move(text);
  if (text_.empty()) return;
  recent_.push_back(text_);
  if (recent_.size() > kRecent) recent_.pop_front();
}

void ShownPreedit::forget() {
  text_.clear();
  recent_.clear();
}

// Removing exactly all characters gives an empty string, not nullopt.
std::optional<std::string> ShownPreedit::without(size_t count, const Graphemes& graphemes) const {
  std::string rest = text_;
  for (size_t i = 0; i < count; ++i) {
    if (rest.empty()) return std::nullopt;
    rest.resize(rest.size() - graphemes.last(rest).size());
  }
  return rest;
}

}  // namespace fumblo
