// Fields that do not simply accept every edit: length limits, selections,
// cursor moves behind the keyboard's back, unknown context, text that joins
// the word's first character. Nothing typed or already there may be lost,
// and nothing the user did in the field may teach the learner.
#include <gtest/gtest.h>

#include <cmath>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class ForeignField : public ControllerTest {
 protected:
  const LearnData& data() { return controller.learner().data; }
  // A cursor move made in the field itself, as a tap there would.
  void tapFieldAt(size_t character) {
    document.setCursorCharacters(character);
    controller.selectionDidChange();
  }
};

TEST_F(ForeignField, AFullFieldLosesNoCharacterToQuickKeystrokes) {
  document.setText("abcde");
  document.setMaxLength(5);
  press({"ㄱ", "ㅏ", "ㄴ"}, 0.05);
  EXPECT_EQ(host(), "abcde");
  EXPECT_TRUE(controller.tokens().empty());
}

TEST_F(ForeignField, ATrimmedInsertEndsTheWordWithoutDeletingOlderText) {
  document.setText("abcd");
  document.setMaxLength(5);
  press({"ㄱ", "ㅏ"}, 0.05);
  EXPECT_EQ(host(), "abcd가");  // a rewrite that fits is kept
  document.setMaxLength(4);     // the field now refuses more
  press({"ㄴ", "ㅏ"}, 0.05);
  EXPECT_EQ(host(), "abcd");  // 간 was refused after 가 went; the word ended there
  document.setMaxLength(std::nullopt);
  press({"ㄷ"}, 0.05);
  EXPECT_EQ(host(), "abcdㄷ");
}

TEST_F(ForeignField, BackspaceRemovesASelectionAndNothingElse) {
  document.setText("뒤");
  document.setCursorCharacters(0);
  press({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
  ASSERT_EQ(host(), "한글뒤");
  document.setSelection(2, 3);  // 뒤, selected from the word's end
  press({kBack});
  EXPECT_EQ(host(), "한글");
  EXPECT_TRUE(controller.tokens().empty());
  press({"ㅏ"});
  EXPECT_EQ(host(), "한글ㅏ");  // the finished word is not rewritten

  document.setText("가나다");
  document.setSelection(3, 1);  // selected backwards
  press({kBack});
  EXPECT_EQ(host(), "가");
}

TEST_F(ForeignField, ALetterTypedOverASelectionStartsANewWord) {
  press({"ㄱ", "ㅏ", "ㄴ", "ㅏ"});
  ASSERT_EQ(host(), "가나");
  document.setSelection(1, 2);
  press({"ㄷ", "ㅏ"});
  EXPECT_EQ(host(), "가다");
  EXPECT_EQ(controller.shown(), "다");
}

struct InsideAWordCase {
  const char* name;
  std::string before;  // text already in the field
  std::vector<std::string> typed;
  size_t cursorAt;  // where the user then taps, in characters
  std::optional<size_t> contextLimit;
  std::string key;
  std::string expected;
};

void PrintTo(const InsideAWordCase& c, std::ostream* os) { *os << c.name; }

class TappingInsideAWord : public ForeignField, public ::testing::WithParamInterface<InsideAWordCase> {};

TEST_P(TappingInsideAWord, IsAMoveNotTheWordsTail) {
  const InsideAWordCase& c = GetParam();
  document.setText(c.before);
  document.setContextLimit(c.contextLimit);
  for (const auto& key : c.typed) press({key});
  tapFieldAt(c.cursorAt);
  queue.advance(1);
  press({c.key});
  EXPECT_EQ(host(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TappingInsideAWord,
    ::testing::Values(
        InsideAWordCase{"BackAtTheFieldStart", "", {"ㅎ", "ㅏ", "ㅎ", "ㅏ"}, 1, std::nullopt, kBack, "하"},
        InsideAWordCase{"VowelAtTheFieldStart", "", {"ㅋ", "ㅋ", "ㅋ", "ㅋ"}, 2, std::nullopt, "ㅏ", "ㅋㅋㅏㅋㅋ"},
        InsideAWordCase{"OneCharacterContext", "오나비 ", {"ㄱ", "ㅏ", "ㄴ", "ㅏ"}, 2, 1, kBack, "오비 가나"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForeignField, ACutShortContextStillKeepsALongWord) {
  document.setContextLimit(1);
  press({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", "ㅇ", "ㅣ"}, 0.5);
  EXPECT_EQ(host(), "한글이");
}

TEST_F(ForeignField, ACursorMovedInTheFieldTeachesNothing) {
  touch({"ㅂ", "ㅏ", kSpace, "ㄱ", "ㅏ"});
  queue.advance(1);
  document.setCursorCharacters(1);  // behind 바; no notification, as some hosts do
  touch({kBack});
  touch({"ㄷ", "ㅓ"});
  EXPECT_EQ(host(), "더 가");
  EXPECT_EQ(data().learned, 0);
  EXPECT_TRUE(data().conf.empty());
  const auto d = data().off.find("ㄷ");  // only its own tap, at its centre, may touch it
  EXPECT_TRUE(d == data().off.end() || std::abs(d->second.dx) < 1e-9);
}

TEST_F(ForeignField, TapsDeletedBeforeAResetTeachTheFreshRecordNothing) {
  touch({"ㄱ", "ㅏ", kBack, kBack});
  controller.viewWillDisappear();
  controller.themeStore().requestReset();
  controller.viewWillAppear();
  touch({"ㅅ", "ㅓ"});
  EXPECT_EQ(data().learned, 0);
  EXPECT_TRUE(data().conf.empty());
}

TEST_F(ForeignField, UnknownContextIsNotAnEmptyField) {
  document.setText("Hello");
  document.setContextAbsent(true);
  press({kLang});
  EXPECT_FALSE(controller.view().shift());
  press({kSpace, "w"});
  EXPECT_EQ(host(), "Hello w");
}

TEST_F(ForeignField, UnknownContextRewritesOnlyWhatWasJustWritten) {
  document.setText("끝");
  document.setContextAbsent(true);
  press({"ㄱ", "ㅏ"}, 0.3);
  press({"ㄴ"}, 0.3);
  EXPECT_EQ(host(), "끝간");  // quick keys compose as usual
  queue.advance(2);
  document.setCursorCharacters(0);  // moved in the field: the keyboard cannot see it
  press({"ㅏ"});
  EXPECT_EQ(host(), "ㅏ끝간");
}

TEST_F(ForeignField, AConjoiningJamoBeforeTheCursorIsKept) {
  document.setText("x\u1100");
  press({"ㄱ", "ㅏ", "ㄴ"});
  EXPECT_EQ(host(), "x\u1100가ㄴ");
}

TEST_F(ForeignField, TouchesOnTheReportScreenPressNoKey) {
  controller.showReport();
  touch({"ㄱ"});
  controller.closeReport();
  EXPECT_EQ(host(), "");
  EXPECT_TRUE(controller.view().pressed().empty());
  EXPECT_TRUE(controller.view().popups().empty());
  for (const auto& cap : controller.view().caps()) EXPECT_FALSE(cap.isDown);
}

TEST_F(ForeignField, AKeyHeldWhileTheKeyboardGoesIsNotPressedWhenItReturns) {
  const Rect letter = frameOf("ㄱ");
  controller.view().touchesBegan({{1, {letter.midX(), letter.midY()}}});
  controller.view().touchesBegan({{2, {frameOf(kBack).midX(), frameOf(kBack).midY()}}});
  controller.viewWillDisappear();  // as the globe key makes the shell do
  controller.viewWillAppear();
  EXPECT_TRUE(controller.view().pressed().empty());
  EXPECT_TRUE(controller.view().popups().empty());
  for (const auto& cap : controller.view().caps()) EXPECT_FALSE(cap.isDown);
  controller.view().touchesEnded({{1, {letter.midX(), letter.midY()}}});
  EXPECT_EQ(host(), "");  // the old finger types nothing
}

}  // namespace
}  // namespace fumblo::testing
