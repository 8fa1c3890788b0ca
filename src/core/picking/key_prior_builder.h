#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "picking/key_prior.h"

namespace fumblo {

// Counts the key sequences of the words of one language and writes the
// model KeyPrior reads: interpolated absolute discounting over contexts of
// up to four keys, keeping the contexts seen at least minCount times. The
// same words give the same bytes.
class KeyPriorBuilder {
 public:
  explicit KeyPriorBuilder(KeyPrior::Alphabet alphabet = KeyPrior::Alphabet::korean) : alphabet_(alphabet) {}
  // Adds every word of a line: each run of Hangul syllables is a Korean
  // word, each run of Latin letters an English one.
  void addText(const std::string& line);
  std::string build(uint32_t minCount) const;
  uint64_t words() const { return words_; }
  uint64_t keys() const { return keys_; }

 private:
  void addWord(const std::vector<uint8_t>& symbols);
  void addKorean(const std::string& line);
  void addEnglish(const std::string& line);

  KeyPrior::Alphabet alphabet_;

  std::vector<std::vector<uint32_t>> table_;  // indexed by context code, allocated as met
  uint64_t words_ = 0, keys_ = 0;
};

}  // namespace fumblo
