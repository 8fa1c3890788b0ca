#include "platform/utf8.h"

#include <gtest/gtest.h>

#include "platform/text_document.h"

namespace fumblo {
namespace {

// Every sequence decodes to its code point and steps over its bytes; a
// malformed one decodes to none and is stepped over all the same.
TEST(Utf8, EachCodePointDecodesAndStepsOverItsBytes) {
  struct Case {
    std::string text;
    std::optional<char32_t> first;
    size_t step;
  };
  const Case cases[] = {
      {"a가", U'a', 1},
      {"\u00E9", U'\u00E9', 2},
      {"가a", U'가', 3},
      {"\U0001F600", U'\U0001F600', 4},
      {"\xFF"
       "a",
       std::nullopt, 1},  // never a byte of UTF-8
      {"\x80"
       "a",
       std::nullopt, 1},  // a continuation byte alone
      {"\xEA\xB0"
       "a",
       std::nullopt, 2},                  // a syllable cut short
      {"\xE0\x80\x80", std::nullopt, 1},  // an overlong form
      {"\xED\xA0\x80", std::nullopt, 1},  // a surrogate
  };
  for (const Case& c : cases) {
    size_t at = 0;
    EXPECT_EQ(nextCodePoint(c.text, at), c.first) << c.text;
    EXPECT_EQ(at, c.step) << c.text;
  }
  size_t end = 1;
  EXPECT_EQ(nextCodePoint("a", end), std::nullopt);
  EXPECT_EQ(end, 1u);
}

TEST(Utf8, OnlyOneWholeCodePointIsOne) {
  EXPECT_EQ(onlyCodePoint("ㄱ"), U'ㄱ');
  EXPECT_EQ(onlyCodePoint("a"), U'a');
  EXPECT_EQ(onlyCodePoint("가나"), std::nullopt);
  EXPECT_EQ(onlyCodePoint(""), std::nullopt);
  EXPECT_EQ(onlyCodePoint("\xEA\xB0"), std::nullopt);
  EXPECT_TRUE(isValidUtf8("안녕 \U0001F600"));
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_FALSE(isValidUtf8("안녕\xEA\xB0"));
}

TEST(Utf8, EncodingRoundTrips) {
  for (const char32_t c : {U'a', U'\u00E9', U'ㄱ', U'가', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
    const std::string text = utf8Of(c);
    EXPECT_EQ(onlyCodePoint(text), c) << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(utf8Of(U'가'), "가");
  std::string out = "a";
  appendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "a\U0001F600");
}

TEST(Utf8, StepsBackAndFindsBoundaries) {
  const std::string text = "a가\U0001F600";  // code points start at 0, 1, 4; the text ends at 8
  EXPECT_EQ(previousCodePointStart(text, 8), 4u);
  EXPECT_EQ(previousCodePointStart(text, 4), 1u);
  EXPECT_EQ(previousCodePointStart(text, 1), 0u);
  EXPECT_EQ(previousCodePointStart(text, 0), 0u);
  EXPECT_EQ(previousCodePointStart("a\x80", 2), 1u);  // a stray byte is a step of its own
  for (const auto& [at, after, before] : std::initializer_list<std::tuple<size_t, size_t, size_t>>{
           {0, 0, 0}, {1, 1, 1}, {2, 4, 1}, {3, 4, 1}, {4, 4, 4}, {6, 8, 4}, {8, 8, 8}}) {
    EXPECT_EQ(codePointBoundaryAfter(text, at), after) << at;
    EXPECT_EQ(codePointBoundaryBefore(text, at), before) << at;
  }
}

// A document's context is cut on code points, never inside one.
TEST(Utf8, ContextIsCutOnCodePoints) {
  const std::string text = "ab가나";  // 8 bytes
  EXPECT_EQ(utf8Tail(text, 8), text);
  EXPECT_EQ(utf8Tail(text, 6), "가나");
  EXPECT_EQ(utf8Tail(text, 5), "나");
  EXPECT_EQ(utf8Tail(text, 2), "");
  EXPECT_EQ(utf8Head(text, 4), "ab");
  EXPECT_EQ(utf8Head(text, 5), "ab가");
  EXPECT_EQ(utf8Head(text, 1), "a");
}

}  // namespace
}  // namespace fumblo
