#include "platform/graphemes.h"

#include <gtest/gtest.h>

namespace fumblo {
namespace {

// The last characters of a text are whole user-perceived characters: a
// syllable, a lone jamo, an emoji family joined by ZWJ, a flag, CRLF.
TEST(Graphemes, TheLastCharactersAreWholeOnes) {
  const Graphemes graphemes;
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string flag = "\U0001F1F0\U0001F1F7";
  struct Case {
    std::string text;
    size_t count;
    std::string last;
  };
  const Case cases[] = {
      {"안녕ㅎ", 1, "ㅎ"},
      {"안녕ㅎ", 2, "녕ㅎ"},
      {"안녕ㅎ", 0, ""},
      {"안녕ㅎ", 5, "안녕ㅎ"},  // fewer than asked: all of it
      {"", 2, ""},
      {"a" + family + flag, 2, family + flag},
      {"x\r\ny", 2, "\r\ny"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphemes.last(c.text, c.count), c.last) << c.text << " / " << c.count;
  }
  EXPECT_EQ(graphemes.last("안녕ㅎ"), graphemes.last("안녕ㅎ", 1));
}

}  // namespace
}  // namespace fumblo
