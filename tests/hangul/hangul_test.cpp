/*
 * Checks the two directions of Hangul composition: assemble turns keystroke tokens into text, and
 * decompose turns one character back into the keystrokes that type it. A table of cases covers the
 * composition rules, examples cover what decompose accepts and refuses, and a sweep over the whole
 * syllable block ties both functions together. The last test pins the lookup tables.
 */
#include "hangul/hangul.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/utf8.h"

namespace fumblo::hangul {
namespace {

// Any run of whitespace separates tokens, so the empty string gives no tokens at all, which is
// what the last assemble case relies on.
Tokens split(const std::string& spaced) {
  Tokens out;
  std::istringstream in(spaced);
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

struct AssembleCase {
  const char* tokens;
  const char* text;
  // GoogleTest finds this friend by argument-dependent lookup and uses it to print the parameter
  // in its messages.
  friend void PrintTo(const AssembleCase& c, std::ostream* out) { *out << c.tokens << " -> " << c.text; }
};

class AssembleTest : public ::testing::TestWithParam<AssembleCase> {};

TEST_P(AssembleTest, ComposesTwoSetRules) {
  EXPECT_EQ(assemble(split(GetParam().tokens)), GetParam().text) << GetParam().tokens;
}

// How far a final moves depends on how it was typed. In ㅃ ㅏ ㅂ ㅅ ㅣ the final is two tokens, so ㅣ
// takes only ㅅ and leaves 빱시; in ㄱ ㅏ ㅆ ㅓ it is one token and moves whole, giving 가써.
INSTANTIATE_TEST_SUITE_P(Cases, AssembleTest,
                         ::testing::Values(AssembleCase{"ㄱ ㅏ ㄴ ㅏ", "가나"},     // final moves to the next syllable
                                           AssembleCase{"ㄷ ㅏ ㄹ ㄱ", "닭"},       // double final
                                           AssembleCase{"ㄷ ㅏ ㄹ ㄱ ㅏ", "달가"},  // only the second half moves
                                           AssembleCase{"ㄱ ㅏ ㄹ ㄱ ㅅ", "갉ㅅ"},  // no third consonant
                                           AssembleCase{"ㄱ ㅅ", "ㄱㅅ"},           // no initial clusters
                                           AssembleCase{"ㄱ ㄱ ㅏ", "ㄱ가"}, AssembleCase{"ㅏ", "ㅏ"},
                                           AssembleCase{"ㅗ ㅏ", "ㅘ"}, AssembleCase{"ㅏ ㄱ", "ㅏㄱ"},
                                           AssembleCase{"ㅏ ㄱ ㅏ", "ㅏ가"}, AssembleCase{"ㄱ ㅗ ㅏ", "과"},
                                           AssembleCase{"ㄱ ㅗ ㅏ ㅣ", "과ㅣ"},  // no triple vowels
                                           AssembleCase{"ㅇ ㅡ ㅣ ㅣ", "의ㅣ"},
                                           AssembleCase{"ㄱ ㅏ ㄸ", "가ㄸ"},  // ㄸ is never a final
                                           AssembleCase{"ㄱ ㅏ ㅆ", "갔"}, AssembleCase{"ㄱ ㅏ ㅆ ㅓ", "가써"},
                                           AssembleCase{"ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ", "한글"},
                                           AssembleCase{"ㄱ ㅏ a ㄴ", "가aㄴ"},  // other text passes through
                                           AssembleCase{"ㄱ ㅘ", "ㄱㅘ"},        // a compound token is text
                                           AssembleCase{"ㅃ ㅏ ㅂ ㅅ ㅣ", "빱시"}, AssembleCase{"", ""}));

TEST(Decompose, GivesKeystrokes) {
  EXPECT_EQ(decompose("닭"), (Tokens{"ㄷ", "ㅏ", "ㄹ", "ㄱ"}));
  EXPECT_EQ(decompose("과"), (Tokens{"ㄱ", "ㅗ", "ㅏ"}));
  EXPECT_EQ(decompose("갔"), (Tokens{"ㄱ", "ㅏ", "ㅆ"}));
  EXPECT_EQ(decompose("의"), (Tokens{"ㅇ", "ㅡ", "ㅣ"}));
  EXPECT_EQ(decompose("ㅘ"), (Tokens{"ㅗ", "ㅏ"}));
  EXPECT_EQ(decompose("ㄸ"), (Tokens{"ㄸ"}));
  EXPECT_EQ(decompose("ㅒ"), (Tokens{"ㅒ"}));
  EXPECT_EQ(decompose("뛽"), (Tokens{"ㄸ", "ㅜ", "ㅣ", "ㄹ", "ㅌ"}));  // five keystrokes
}

// Compound vowels and consonant clusters differ here: ㅘ splits into its two keys in the test
// above, while ㄳ standing alone is refused. Malformed UTF-8 and more than one character must also
// give nullopt.
TEST(Decompose, RefusesWhatNoKeyTypes) {
  for (const char* ch :
       {"ㄳ", "ㅀ", "a", ".", "", "가나", "\xEA\xB0", "\xFF", "\xE1\x84\x80", "\xF0\x9F\x98\x80", "\xE0\x80\x80"}) {
    EXPECT_FALSE(decompose(ch).has_value()) << ch;
  }
}

TEST(Decompose, EverySyllableRoundTrips) {
  // The range is the Unicode block of precomposed syllables, 19 × 21 × 28 = 11172 of them. The
  // shortest takes an initial and a vowel, the longest an initial, a two-key vowel and a two-key
  // final, hence 2 to 5 tokens.
  for (char32_t u = 0xAC00; u <= 0xD7A3; ++u) {
    const std::string syllable = utf8Of(u);
    const auto tokens = decompose(syllable);
    ASSERT_TRUE(tokens.has_value()) << static_cast<uint32_t>(u);
    ASSERT_GE(tokens->size(), 2u);
    ASSERT_LE(tokens->size(), 5u);
    ASSERT_EQ(assemble(*tokens), syllable) << static_cast<uint32_t>(u);
  }
}

TEST(Tables, HaveTheirSizesAndInverses) {
  EXPECT_EQ(choList().size(), 19u);
  EXPECT_EQ(jungList().size(), 21u);
  // 28 counts "no final" as a choice beside the 27 real finals.
  EXPECT_EQ(jongList().size(), 28u);
  EXPECT_EQ(vSplit().size(), 7u);
  EXPECT_EQ(jSplit().size(), 11u);
  EXPECT_EQ(simpleVowels().size(), 14u);
  EXPECT_EQ(shiftMap().size(), 7u);
  EXPECT_EQ(vSplit().at("ㅘ"), (Tokens{"ㅗ", "ㅏ"}));
  EXPECT_EQ(jSplit().at("ㄺ"), (Tokens{"ㄹ", "ㄱ"}));
  EXPECT_TRUE(isConsonant("ㄸ"));
  EXPECT_FALSE(isConsonant("ㄳ"));
  EXPECT_FALSE(isSimpleVowel("ㅘ"));
}

}  // namespace
}  // namespace fumblo::hangul
