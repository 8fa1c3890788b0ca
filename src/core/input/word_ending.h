#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "hangul/hangul.h"

// Tables of the polite ending "요" check.
namespace fumblo::ending {

// Syllables after which an ending "요" is expected.
const std::unordered_set<std::string>& endPrev();
// Consonants corrected to ㅇ without learned evidence.
const std::unordered_set<std::string>& endBase();
// Particles that, following a corrected "요", show the correction was wrong.
const std::unordered_set<std::string>& particles();

// The word's final syllable when its tokens end in a simple vowel.
std::optional<std::string> prevSyllable(const hangul::Tokens& tokens);

}  // namespace fumblo::ending
