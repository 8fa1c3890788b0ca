// How the text a field tells compares with the keyboard's own, the ways
// fields tell it: windows of the text, spaces laid out, masked text.
#include "wayland/field_text.h"

#include <gtest/gtest.h>

namespace fumblo {
namespace {

TEST(FieldText, AWindowBeginsAtALineOrAWordAndEndsWhereTheTextGoesOn) {
  struct Case {
    TextAround field, text;
    bool window;
  };
  const Case cases[] = {
      {{"ㄴ", "", ""}, {"가\nㄴ", "", ""}, true},          // a text area's line
      {{"", "", ""}, {"가\n", "", ""}, true},              // an empty line
      {{"바", "", ""}, {"안녕. 바", "", ""}, true},        // Writer's sentence
      {{"녕. 바", "", ""}, {"안녕. 바", "", ""}, false},   // begins inside a word
      {{"", "", ""}, {"가", "", ""}, false},               // nothing of it
      {{"바", "", ""}, {"안녕. 바", "", "\n끝"}, true},    // ends at the line's end
      {{"바", "", ""}, {"안녕. 바", "", "다"}, false},     // the text after it deleted
      {{"바", "", "다"}, {"안녕. 바", "", "다음"}, true},  // part of the text after it
      {{"바", "x", ""}, {"안녕. 바", "", ""}, false},      // another selection
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowOf(c.field, c.text), c.window)
        << c.field.before << "|" << c.field.after << " in " << c.text.before << "|" << c.text.after;
  }
}

TEST(FieldText, SpacesABrowserLaysOutDifferentlyAreTheSameText) {
  EXPECT_TRUE(sameAround({"굵게안", "", ""}, {"굵게 안", "", ""}));    // dropped between words
  EXPECT_TRUE(sameAround({"가", "", ""}, {"가", "", " "}));            // after the cursor
  EXPECT_TRUE(sameAround({"가\u00A0나", "", ""}, {"가 나", "", ""}));  // a no-break space
  EXPECT_FALSE(sameAround({"가", "", ""}, {"가 ", "", ""}));           // at the cursor: BackSpace's
  EXPECT_FALSE(sameAround({"가", "", ""}, {"나", "", ""}));
  EXPECT_EQ(withPlainSpaces({"가\u00A0", "\u00A0", "나"}), (TextAround{"가 ", " ", "나"}));
}

TEST(FieldText, AMaskedFieldTellsOnlyHowLongItsTextIs) {
  EXPECT_TRUE(masked("●●●"));
  EXPECT_TRUE(masked("•*"));
  EXPECT_FALSE(masked(""));
  EXPECT_FALSE(masked("●a"));
  EXPECT_TRUE(sameLengths({"●●", "", "●"}, {"비밀", "", "번"}));
  EXPECT_FALSE(sameLengths({"●●", "", ""}, {"비밀", "", "번"}));
}

TEST(FieldText, TheSelectionSplitsTheTextWhicheverWayItRuns) {
  EXPECT_EQ(splitAtSelection({"abcd", 3, 1}), (TextAround{"a", "bc", "d"}));
  EXPECT_EQ(splitAtSelection({"ab", 9, 9}), (TextAround{"ab", "", ""}));  // past the end
  EXPECT_EQ(splitAtSelection({std::nullopt, 0, 0}), std::nullopt);
}

}  // namespace
}  // namespace fumblo
