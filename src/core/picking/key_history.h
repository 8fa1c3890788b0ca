#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fumblo {

// What the picker's language knowledge may look at: the keys of the word
// being typed on the Korean page (after the boundary before it), and how
// many letter taps in a row have made no syllable (ㅋㅋㅋ, ㅠㅠ, English
// typed on the Korean page), where the model of Korean words is unreliable.
class KeyHistory {
 public:
  // The view reports each key it fires, and the page it fired on.
  void fired(const std::string& keyId, bool koreanPage);
  // The insertion point moved or the field changed: a new word starts.
  void restart();

  // Symbols since the word's start, oldest first; the boundary first when
  // the start is known.
  const std::vector<uint8_t>& context() const { return context_; }
  int tapsWithoutSyllable() const { return tapsWithoutSyllable_; }

 private:
  std::vector<uint8_t> context_ = {0};
  int tapsWithoutSyllable_ = 0;
};

}  // namespace fumblo
