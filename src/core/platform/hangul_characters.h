#pragma once

namespace fumblo {

// Which Hangul characters a code point is, from ICU's character data.

// A precomposed syllable (U+AC00..U+D7A3).
bool isHangulSyllable(char32_t c);
// A compatibility jamo (U+3131..U+318E): the jamo the keys type, shown alone.
bool isCompatibilityJamo(char32_t c);

// The first precomposed syllable: syllables follow it in order of initial,
// medial and final (the arithmetic Unicode defines them by).
inline constexpr char32_t kFirstHangulSyllable = 0xAC00;
// The first compatibility jamo, ㄱ.
inline constexpr char32_t kFirstCompatibilityJamo = 0x3131;

}  // namespace fumblo
