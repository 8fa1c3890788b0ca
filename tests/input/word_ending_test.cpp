/*
 * Types whole words and checks the repair of a mistyped ending, where the consonant before a final
 * ㅛ becomes ㅇ. A repair counts as a fix until a backspace or a following particle takes it back,
 * which also records the word in endNo so that it is left alone later. Corrections made by hand
 * are tallied in endConf and can widen what gets repaired.
 */
#include <gtest/gtest.h>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class EndingTest : public ControllerTest {
 protected:
  const LearnData& data() { return controller.learner().data; }
  BoolMap endNo() { return controller.learner().endNo(); }
  // The space ends the word for the controller; clearing the text then lets the next word start
  // from an empty field.
  void word(std::initializer_list<std::string> ids) {
    press(ids);
    press({kSpace});
    document.setText("");
    queue.advance(1);
  }
};

TEST_F(EndingTest, RepairsTheEndingAndOneBackspaceTakesItBack) {
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "해요");
  EXPECT_EQ(data().fixes, 1);
  // Straight after a repair, backspace restores the typed ㄹ instead of deleting a letter.
  press({kBack});
  EXPECT_EQ(host(), "해료");
  EXPECT_EQ(data().fixes, 0);
  EXPECT_EQ(endNo().size(), 1u);
  press({kSpace});
  document.setText("");
  queue.advance(1);
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "해료");  // not corrected again
}

TEST_F(EndingTest, AnotherLetterEndsTheTakeBackChance) {
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ", "ㄱ", kBack});
  EXPECT_EQ(host(), "해요");
  EXPECT_EQ(data().fixes, 1);
}

TEST_F(EndingTest, AParticleAfterTheFixTakesItBack) {
  press({"ㅅ", "ㅣ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "시요");
  press({"ㄹ", "ㅡ", "ㄹ", kSpace});
  EXPECT_EQ(host(), "시료를 ");
  EXPECT_EQ(data().fixes, 0);
  EXPECT_EQ(endNo().size(), 1u);
}

TEST_F(EndingTest, OtherTextAfterTheFixKeepsIt) {
  press({"ㅅ", "ㅣ", "ㄹ", "ㅛ", "ㄱ", "ㅗ", kSpace});
  EXPECT_EQ(host(), "시요고 ");
  EXPECT_EQ(data().fixes, 1);
  EXPECT_TRUE(endNo().empty());
}

TEST_F(EndingTest, LongerWordsAndCasesThatAreLeftAlone) {
  word({"ㅎ", "ㅐ", "ㅆ", "ㅇ", "ㅓ", "ㄹ", "ㅛ"});
  EXPECT_EQ(data().fixes, 1);
  press({"ㅎ", "ㅐ", "ㅆ", "ㅇ", "ㅓ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "했어요");
  document.setText("");
  // None of these is repaired: 료 with nothing before it, the word 고료, an ending that already has
  // ㅇ, and a vowel where the consonant would be. Plain assembly gives the expected text.
  for (const auto& w : std::vector<std::vector<std::string>>{
           {"ㄹ", "ㅛ"}, {"ㄱ", "ㅗ", "ㄹ", "ㅛ"}, {"ㅎ", "ㅐ", "ㅇ", "ㅛ"}, {"ㅎ", "ㅐ", "ㅏ", "ㅛ"}}) {
    press({kSpace});
    document.setText("");
    queue.advance(1);
    for (const auto& k : w) press({k});
    EXPECT_EQ(host(), hangul::assemble(w));
  }
}

TEST_F(EndingTest, OtherConsonantsNeedHandCorrectionsFirst) {
  word({"ㅎ", "ㅐ", "ㄴ", "ㅛ"});
  EXPECT_EQ(data().fixes, 0);
  // Twice the user deletes ㄴ after 해 and types ㅇ by hand.
  for (int i = 0; i < 2; ++i) word({"ㅎ", "ㅐ", "ㄴ", kBack, "ㅇ", "ㅛ"});
  EXPECT_EQ(controller.learner().endConf().at("ㄴ>ㅇ"), 2);
  EXPECT_EQ(data().learned, 2);
  press({"ㅎ", "ㅐ", "ㄴ", "ㅛ"});
  EXPECT_EQ(host(), "해요");
}

TEST_F(EndingTest, AHandCorrectionMakesARejectedWordCorrectableAgain) {
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ", kBack});
  ASSERT_EQ(endNo().size(), 1u);
  press({kSpace});
  // Typing ㅇ in place of the deleted ㄹ is enough to lift the rejection; the word needs no ㅛ.
  word({"ㅎ", "ㅐ", "ㄹ", kBack, "ㅇ"});
  EXPECT_TRUE(endNo().empty());
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "해요");
}

TEST_F(EndingTest, NoFixWhileLearningIsOff) {
  controller.learner().data.fixOn = false;
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "해료");
}

}  // namespace
}  // namespace fumblo::testing
