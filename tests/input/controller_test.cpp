/*
 * Drives the controller with key presses and compares the host field with the word being composed.
 * Letters gather as tokens, and when the syllables they spell change, only the differing tail is
 * deleted and typed again. A space, other text, a cursor move or an edit by the app must end that
 * word, while a late, short or absent context must not. The virtual clock matters as much as the
 * keys: the gap between presses decides whether two spaces make a full stop, two shifts lock
 * capitals, or a held backspace starts to repeat.
 */
#include <gtest/gtest.h>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class Composing : public ControllerTest {};

TEST_F(Composing, RewritesOnlyTheChangedTail) {
  press({"ㄱ", "ㅏ", "ㄴ"});
  EXPECT_EQ(host(), "간");
  const int deletes = document.deleteCalls(), inserts = document.insertCalls();
  press({"ㅏ"});
  EXPECT_EQ(host(), "가나");
  EXPECT_EQ(document.deleteCalls() - deletes, 1);  // 간 != 가: no common prefix
  EXPECT_EQ(document.insertCalls() - inserts, 1);

  document.setText("");
  // The space ends the word the controller still holds; clearing the field again removes the space
  // itself, so the next letters begin a new word in an empty field.
  controller.keyPressed(kSpace, {}, kSpace);  // a fresh word
  document.setText("");
  press({"ㅎ", "ㅏ", "ㄴ", "ㄱ"});
  EXPECT_EQ(host(), "한ㄱ");
  const int d2 = document.deleteCalls(), i2 = document.insertCalls();
  // Here 한 is the common prefix, so one delete takes ㄱ, one insert writes 그, and 한 is left alone.
  press({"ㅡ"});
  EXPECT_EQ(host(), "한그");
  EXPECT_EQ(document.deleteCalls() - d2, 1);
  EXPECT_EQ(document.insertCalls() - i2, 1);
  EXPECT_EQ(controller.shown(), "한그");
}

TEST_F(Composing, BackspaceRemovesOneJamoInsideAWordAndOneCharacterOutside) {
  press({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
  EXPECT_EQ(host(), "한글");
  press({kBack});
  EXPECT_EQ(host(), "한그");
  // Five jamo remain, ㅎㅏㄴㄱㅡ. Two presses take ㅡ and ㄱ and leave 한 whole; the next three empty the
  // word.
  press({kBack, kBack});
  EXPECT_EQ(host(), "한");
  press({kBack, kBack, kBack});
  EXPECT_EQ(host(), "");
  EXPECT_TRUE(controller.tokens().empty());

  document.setText("ab가");
  // With no tokens left, the press works on the host's own text and takes the syllable 가 whole,
  // not just its vowel.
  press({kBack});
  EXPECT_EQ(host(), "ab");
}

TEST_F(Composing, ShiftTypesADoubledJamoOnce) {
  press({kShift, "ㅂ", "ㅏ", "ㅂ"});
  // The second ㅂ stays plain as the final, which shows that the first one used up the shift.
  EXPECT_EQ(host(), "빱");
  EXPECT_FALSE(controller.view().shift());
  press({kShift, "ㅐ"});
  EXPECT_EQ(host(), "빠뱨");  // the final moves on to the shifted vowel
}

TEST_F(Composing, OtherTextEndsTheWordAndNothingFinishedIsRewritten) {
  press({"ㄱ", "ㅏ", "1", "ㄴ", "ㅏ"});
  EXPECT_EQ(host(), "가1나");  // commit order kept
  press({kSpace, "ㅇ", "ㅏ", kReturn, "ㅇ"});
  EXPECT_EQ(host(), "가1나 아\nㅇ");
  press({"★"});  // not a jamo: typed as text
  EXPECT_EQ(host(), "가1나 아\nㅇ★");
}

TEST_F(Composing, ALongWordIsCutToItsLatestSixtyJamo) {
  // 가 = 2 jamo; 46 of them make 92 tokens.
  for (int i = 0; i < 45; ++i) press({"ㄱ", "ㅏ"}, 0.01);
  press({"ㄱ"}, 0.01);
  // 91 tokens: the tail ㄱ plus 29 syllables is 59 jamo; one more would pass 60.
  EXPECT_EQ(controller.tokens().size(), 59u);
  press({"ㅏ"}, 0.01);
  std::string expected;
  for (int i = 0; i < 46; ++i) expected += "가";
  EXPECT_EQ(host(), expected);  // the cut left the host untouched
  // 59 tokens and this vowel make exactly 60, so the limit is reached but not passed.
  EXPECT_EQ(controller.tokens().size(), 60u);
  // 가 is 3 bytes in UTF-8. Skipping 16 of the 46 syllables leaves the 30 that 60 tokens spell.
  EXPECT_EQ(controller.shown(), expected.substr(16 * 3));
}

TEST_F(Composing, AHostEditStartsANewWord) {
  press({"ㄱ", "ㅏ", "ㄴ"});
  document.setText("다른 글 ");  // the app replaced the text
  queue.advance(1);
  // The host no longer ends in 간, so joining ㅏ to the old tokens would delete text the app wrote.
  // It has to stand alone.
  press({"ㅏ"});
  EXPECT_EQ(host(), "다른 글 ㅏ");
  EXPECT_EQ(controller.shown(), "ㅏ");
}

TEST_F(Composing, AQuickHostNotificationDoesNotDropTheWord) {
  press({"ㄱ", "ㅏ"}, 0.1);
  controller.textDidChange();  // within 0.35 s of our own edit
  press({"ㄴ", "ㅏ"});
  EXPECT_EQ(host(), "가나");
}

TEST_F(Composing, ALaggingContextDoesNotBreakTheWord) {
  document.setContextLag(0.3);
  // At 0.2 s gaps the next key comes before the 0.3 s lag has passed, so the context may still
  // miss the last edit. The 0.5 s gaps below let it catch up.
  press({"ㅎ", "ㅏ"}, 0.2);
  press({"ㄴ", "ㄱ", "ㅡ", "ㄹ"}, 0.5);
  EXPECT_EQ(host(), "한글");
}

TEST_F(Composing, ACutShortContextKeepsTheWord) {
  // One visible character covers only the end of a word that grows to three syllables, so a
  // context shorter than the word must not count as a foreign edit.
  document.setContextLimit(1);
  press({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ"}, 0.5);
  press({"ㄹ", "ㅇ", "ㅣ"}, 0.5);
  EXPECT_EQ(host(), "한글이");
}

TEST_F(Composing, AnAbsentContextDefersToHasText) {
  document.setContextAbsent(true);
  press({"ㄱ", "ㅏ"}, 0.5);
  press({"ㄴ", "ㅏ"}, 0.5);
  EXPECT_EQ(host(), "가나");
}

TEST_F(Composing, MalformedHostTextIsKeptAsItIs) {
  document.setText("ok\xFF\xFE");
  queue.advance(1);
  // Two backspaces undo the two jamo of 가, and the invalid bytes in front of them must come
  // through the rewriting unchanged.
  press({"ㄱ", "ㅏ", kBack, kBack});
  EXPECT_EQ(host(), "ok\xFF\xFE");
  // An invalid byte counts as one character here, so the press removes only the last one.
  press({kBack});
  EXPECT_EQ(host(), "ok\xFF");
}

TEST_F(Composing, MovingTheCursorDropsTheWord) {
  press({"ㄱ", "ㅏ", "ㄴ"});
  controller.moveCursor(-1);
  EXPECT_TRUE(controller.tokens().empty());
  EXPECT_TRUE(controller.history().empty());
  // The cursor now stands before 간. Had the tokens survived, ㅏ would have been composed with them
  // instead of being typed alone.
  press({"ㅏ"});
  EXPECT_EQ(host(), "ㅏ간");
}

class Spacing : public ControllerTest {};

TEST_F(Spacing, DoubleSpaceMakesAFullStopOnce) {
  press({"ㄱ", "ㅏ", kSpace}, 0.1);
  press({kSpace}, 0.1);
  EXPECT_EQ(host(), "가. ");
  // The text already ends in a full stop and a space, so another quick space is added as it is.
  press({kSpace});
  EXPECT_EQ(host(), "가.  ");
}

TEST_F(Spacing, NoFullStopAfterPunctuationOrWhenSlow) {
  press({"?", kSpace, kSpace});
  EXPECT_EQ(host(), "?  ");
  document.setText("가");
  // The gap follows the first space, so the second comes 0.7 s later, too late to form a pair; at
  // 0.1 s it would have made a full stop.
  press({kSpace}, 0.7);
  press({kSpace});
  EXPECT_EQ(host(), "가  ");
}

class English : public ControllerTest {
 protected:
  // The fixture's constructor has already shown the Hangul page, so this one press brings each
  // test to the English page.
  English() { press({kLang}); }
};

TEST_F(English, ShiftTwiceQuicklyLocksCapitals) {
  ASSERT_EQ(controller.view().page(), Page::english);
  EXPECT_TRUE(controller.view().shift());  // empty field
  press({"h", "i"});
  EXPECT_EQ(host(), "Hi");
  press({kShift}, 0.1);
  press({kShift}, 0.1);
  EXPECT_TRUE(controller.view().capsLock());
  press({"o", "k"});
  EXPECT_EQ(host(), "HiOK");
  press({kShift});
  EXPECT_FALSE(controller.view().capsLock());
  EXPECT_FALSE(controller.view().shift());
  press({kShift}, 0.5);
  press({kShift});
  EXPECT_FALSE(controller.view().shift());  // slow second press turns shift off
}

TEST_F(English, CapitalisesAfterASentenceEnd) {
  press({"h", "i", ".", kSpace});
  EXPECT_TRUE(controller.view().shift());
  // The o takes the shift. A full stop alone does not bring it back; that needs the space or
  // return after it.
  press({"o", "k", "."});
  EXPECT_FALSE(controller.view().shift());
  press({kReturn});
  EXPECT_TRUE(controller.view().shift());
  EXPECT_EQ(host(), "Hi. Ok.\n");
}

TEST_F(English, AFieldThatAsksForNoCapitalsGetsNone) {
  document.setCapitalizesSentences(false);
  // The empty field had turned shift on, so the call must make the controller read the setting
  // again and drop it.
  controller.fieldDidChange();
  EXPECT_FALSE(controller.view().shift());
  press({"h", "i", ".", kSpace, "o", "k"});
  EXPECT_EQ(host(), "hi. ok");
  press({kShift, "a"});  // shift by hand still works
  EXPECT_EQ(host(), "hi. okA");
}

TEST_F(English, PagesSwitchAndReturn) {
  press({kMode});
  EXPECT_EQ(controller.view().page(), Page::number);
  press({kSym});
  EXPECT_EQ(controller.view().page(), Page::symbol);
  press({kSym});
  EXPECT_EQ(controller.view().page(), Page::number);
  press({kMode});
  EXPECT_EQ(controller.view().page(), Page::english);
  press({kMode, kLang});  // from the number page: the other language
  EXPECT_EQ(controller.view().page(), Page::hangul);
  EXPECT_EQ(controller.view().letterPage(), Page::hangul);
}

TEST_F(ControllerTest, BackspaceRepeatsWhileHeld) {
  document.setText("abcdefghij");
  controller.keyPressed(kBack, {}, kBack);
  EXPECT_EQ(host(), "abcdefghi");
  queue.advance(0.42);
  EXPECT_EQ(host(), "abcdefghi");  // the repeat starts now, ticks every 0.07 s
  // Three ticks take i, h and g; the extra 0.001 s leaves room for rounding at the third.
  queue.advance(0.07 * 3 + 0.001);
  EXPECT_EQ(host(), "abcdef");
  controller.keyReleased(kBack);
  queue.advance(1);
  EXPECT_EQ(host(), "abcdef");
  EXPECT_FALSE(controller.isRepeating());

  controller.keyPressed(kBack, {}, kBack);
  // The key is held for less than the 0.42 s before repeating, so disappearing must cancel a
  // repeat that has not begun. Only the first press counts, from abcdef to abcde.
  queue.advance(0.3);
  controller.viewWillDisappear();
  queue.advance(1);
  EXPECT_EQ(host(), "abcde");
}

TEST_F(ControllerTest, BackspaceOnFinishedTextCountsItsJamo) {
  document.setText("닭닭");
  queue.advance(1);
  press({kBack});
  // 닭 counts as four jamo, ㄷ, ㅏ, ㄹ and ㄱ: its double final is split into the two keys that type
  // it.
  EXPECT_EQ(controller.delBuf().size(), 4u);
  press({kBack}, 0);  // within 0.4 s of the last edit: one
  EXPECT_EQ(controller.delBuf().size(), 5u);
}

TEST_F(ControllerTest, GlobeAndLanguageHoldSwitchKeyboards) {
  press({"ㄱ", kGlobe});
  press({"ㅏ", kLangHold});
  EXPECT_EQ(document.inputModeSwitches(), 2);
  EXPECT_TRUE(controller.tokens().empty());
}

TEST_F(ControllerTest, GlobeKeyFollowsTheHost) {
  const int layouts = controller.view().layoutGeneration();
  document.setNeedsInputModeSwitchKey(true);
  controller.viewWillLayoutSubviews();
  EXPECT_TRUE(controller.view().showGlobe());
  EXPECT_EQ(controller.view().layoutGeneration(), layouts + 1);
  // The host's answer is the same as before, so this pass must not lay the keys out again.
  controller.viewWillLayoutSubviews();
  EXPECT_EQ(controller.view().layoutGeneration(), layouts + 1);
  EXPECT_EQ(controller.keyboardHeight(), 236);
}

TEST_F(ControllerTest, CountsAFixWhenThePickedKeyIsNotTheNearest) {
  // The last argument is the key nearest the touch. Picking ㅏ where ㅓ was nearest makes one fix.
  controller.keyPressed("ㅏ", {0.5, 0.5}, "ㅓ");
  controller.keyPressed("c", {}, "c");  // not a letter on this page
  EXPECT_EQ(controller.learner().data.fixes, 1);
  const auto& daily = *controller.learner().data.daily;
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_EQ(daily.begin()->second, (DayTally{1, 1, 0, 0}));  // "c" confirmed the ㅏ
  press({kLang});
  controller.keyPressed("a", {0.5, 0.5}, "s");
  EXPECT_EQ(controller.learner().data.fixesEn, 1);
  EXPECT_EQ(controller.history().size(), 3u);
}

}  // namespace
}  // namespace fumblo::testing
