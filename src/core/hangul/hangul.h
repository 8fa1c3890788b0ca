#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Two-set Korean composition over compatibility jamo (U+3131..U+3163).
// The keyboard keeps the word being typed as jamo tokens and recomposes the
// whole list after every keystroke; these are the tables and the pure
// operations for that. All tables are immutable and built once.
namespace fumblo::hangul {

using Tokens = std::vector<std::string>;

// Initials, medials and finals in syllable-arithmetic index order.
const std::vector<std::string>& choList();
const std::vector<std::string>& jungList();
const std::vector<std::string>& jongList();  // index 0 is "" (no final)

// "ㅗㅏ" -> "ㅘ" and friends, and the double finals "ㄹㄱ" -> "ㄺ".
const std::unordered_map<std::string, std::string>& vComb();
const std::unordered_map<std::string, std::string>& jComb();
// Inverses of vComb / jComb: compound -> its two halves.
const std::unordered_map<std::string, Tokens>& vSplit();
const std::unordered_map<std::string, Tokens>& jSplit();

// The 14 vowels a key can type, and what a letter key types under shift.
const std::unordered_set<std::string>& simpleVowels();
const std::unordered_map<std::string, std::string>& shiftMap();

// True when s is one of the 19 initial consonants.
bool isConsonant(std::string_view s);
bool isSimpleVowel(std::string_view s);

// Composes tokens into text. Tokens that are not jamo end the syllable and
// are copied through unchanged. Never fails.
std::string assemble(const Tokens& tokens);

// Splits one user-perceived character back into the keystrokes that type it,
// or nothing when the keyboard could not have typed it.
std::optional<Tokens> decompose(std::string_view ch);

}  // namespace fumblo::hangul
