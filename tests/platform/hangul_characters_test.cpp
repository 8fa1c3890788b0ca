/*
 * Checks the two Hangul predicates and their first-character constants from both sides: a table
 * probes the code points at and just beyond each block edge, then a sweep counts the syllables
 * accepted.
 */
#include "platform/hangul_characters.h"

#include <gtest/gtest.h>

namespace fumblo {
namespace {

// The blocks' edges, and characters of Hangul's other blocks.
TEST(HangulCharacters, SyllablesAndCompatibilityJamoEndWhereUnicodeEndsThem) {
  struct Case {
    char32_t c;
    bool syllable;
    bool jamo;
  };
  const Case cases[] = {
      {0xABFF, false, false}, {0xAC00, true, false},  {U'한', true, false},   {0xD7A3, true, false},
      {0xD7A4, false, false}, {0x3130, false, false}, {0x3131, false, true},  {U'ㅣ', false, true},
      {0x318E, false, true},  {0x318F, false, false}, {0x1100, false, false}, {0x11A8, false, false},
      {0xA960, false, false}, {0xD7B0, false, false}, {U'a', false, false},   {0x1F600, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isHangulSyllable(c.c), c.syllable) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(isCompatibilityJamo(c.c), c.jamo) << std::hex << static_cast<uint32_t>(c.c);
  }
  EXPECT_EQ(kFirstHangulSyllable, U'가');
  EXPECT_EQ(kFirstCompatibilityJamo, U'ㄱ');
}

TEST(HangulCharacters, EverySyllableOfTheBlockIsOne) {
  int syllables = 0;
  // The sweep starts 16 code points early and ends 16 late, so a predicate reaching past either
  // edge pushes the count above 0xD7A3 - 0xAC00 + 1 = 11172.
  for (char32_t c = 0xAC00 - 16; c <= 0xD7A3 + 16; ++c) syllables += isHangulSyllable(c) ? 1 : 0;
  EXPECT_EQ(syllables, 11172);
}

}  // namespace
}  // namespace fumblo
