#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fumblo {

// Counts the key sequences of Korean words and writes the jamo model
// JamoPrior reads: interpolated absolute discounting over contexts of up to
// four keys, keeping the contexts seen at least minCount times. The same
// words give the same bytes.
class JamoPriorBuilder {
 public:
  // Adds every word of a line: each run of Hangul syllables is a word.
  void addText(const std::string& line);
  std::string build(uint32_t minCount) const;
  uint64_t words() const { return words_; }
  uint64_t keys() const { return keys_; }

 private:
  void addWord(const std::vector<uint8_t>& symbols);

  std::vector<std::vector<uint32_t>> table_;  // indexed by context code, allocated as met
  uint64_t words_ = 0, keys_ = 0;
};

}  // namespace fumblo
