/*
 * Drives the controller through typing, deleting and retyping, and checks what the learner makes
 * of it. A backspace moves the deleted taps to a buffer; the letters typed next are matched
 * against it position by position, and a neighbouring key in the same place is learned as the key
 * that was meant. That result shows in the confusion counts, the key offsets and the horizontal or
 * vertical tallies. Time comes from a queue the tests advance by hand.
 */
#include <gtest/gtest.h>

#include "input/controller_fixture.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class RetypeTest : public ControllerTest {
 protected:
  const LearnData& data() { return controller.learner().data; }
  // Index 1 of a day's tally holds its fixes; at() throws when today has no tally yet.
  int64_t todayFixes() { return data().daily->at(controller.learner().today())[1]; }
};

// The retype moves the offset of ㅅ at rate 0.12 and its confirmed tap at 0.04: 0 goes to -0.108,
// then to -0.10368.
TEST_F(RetypeTest, TwoDeletedLettersRetypedAsNeighboursAreLearned) {
  touch({"ㄱ", "ㅏ", kBack, kBack});
  EXPECT_EQ(controller.delBuf().size(), 2u);
  touch({"ㅅ", "ㅓ"});
  EXPECT_EQ(host(), "서");
  EXPECT_EQ(data().learned, 2);
  EXPECT_EQ(data().conf.at("ㄱ>ㅅ"), 1);
  EXPECT_EQ(data().conf.at("ㅏ>ㅓ"), 1);
  EXPECT_EQ(data().dirH, 2);
  EXPECT_TRUE(controller.delBuf().empty());
  // ㅅ learned from a touch at ㄱ's centre, more than a key width to its left
  // (clamped to 0.9), then its own tap was confirmed at its centre.
  EXPECT_NEAR(data().off.at("ㅅ").dx, -0.9 * 0.12 * (1 - 0.04), 1e-9);
}

TEST_F(RetypeTest, ANeighbourInTheRowAboveCountsVertical) {
  touch({"ㅁ", kBack, "ㅂ"});
  EXPECT_EQ(data().dirV, 1);
  EXPECT_EQ(data().conf.at("ㅁ>ㅂ"), 1);
}

TEST_F(RetypeTest, NothingIsLearnedAfterTenSeconds) {
  touch({"ㄱ", "ㅏ", kBack, kBack});
  queue.advance(10);
  touch({"ㅅ"});
  EXPECT_EQ(data().learned, 0);
  EXPECT_TRUE(controller.delBuf().empty());
}

TEST_F(RetypeTest, FarKeysAndTheSameKeyTeachNothing) {
  touch({"ㄱ", kBack, "ㄱ"});
  EXPECT_EQ(data().learned, 0);
  EXPECT_TRUE(controller.delBuf().empty());
  touch({"ㅂ", kBack, "ㅔ"});  // the two ends of a row
  EXPECT_EQ(data().learned, 0);
}

TEST_F(RetypeTest, TheBufferKeepsTheFirstTwelveDeletedTaps) {
  const std::vector<std::string> keys{"ㅂ", "ㅈ", "ㄷ", "ㄱ", "ㅅ", "ㅛ", "ㅕ", "ㅑ",
                                      "ㅐ", "ㅔ", "ㅁ", "ㄴ", "ㅇ", "ㄹ", "ㅎ"};
  for (const auto& k : keys) touch({k}, 0.05);
  for (size_t i = 0; i < keys.size(); ++i) touch({kBack}, 0.05);
  ASSERT_EQ(controller.delBuf().size(), 12u);
  // Backspace takes ㅎ first and ㅂ last, but the buffer stands in typing order, so ㅇ, ㄹ and ㅎ are
  // the three that drop out.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(controller.delBuf()[i]->id, keys[i]);
}

TEST_F(RetypeTest, ANewDeletionAfterAStartedRetypeStartsAfresh) {
  touch({"ㄱ", "ㅏ", kBack, kBack, "ㄱ", kBack});
  // Typing ㄱ used up the first place of ㄱ, ㅏ; the next deletion drops the leftover ㅏ, which could
  // otherwise be matched with an unrelated letter.
  ASSERT_EQ(controller.delBuf().size(), 1u);
  EXPECT_EQ(controller.delBuf()[0]->id, "ㄱ");
}

TEST_F(RetypeTest, ADigitSkipsOnePositionOfTheBuffer) {
  touch({"ㄱ", "ㅏ", kBack, kBack});
  controller.keyPressed("1", {}, "1");
  touch({"ㅓ"});
  // The digit stands in for ㄱ, so ㅓ is compared with ㅏ, the second place.
  EXPECT_EQ(data().conf.at("ㅏ>ㅓ"), 1);
  EXPECT_TRUE(controller.delBuf().empty());
}

TEST_F(RetypeTest, RetypingTheNearestKeyTakesAWrongPickBack) {
  const Rect b = frameOf("ㅂ");
  const Point at{b.midX() / kDesignWidth, b.midY() / kDesignHeight};
  controller.keyPressed("ㅈ", at, "ㅂ");  // the picker chose ㅈ; ㅂ was nearest
  EXPECT_EQ(data().fixes, 1);
  EXPECT_EQ(todayFixes(), 1);
  touch({kBack, "ㅂ"});
  EXPECT_EQ(data().fixes, 0);
  EXPECT_EQ(todayFixes(), 0);
  EXPECT_EQ(data().conf.at("ㅈ>ㅂ"), 1);
  EXPECT_LT(data().off.at("ㅂ").dx, 0.01);

  // Never below zero, here or in today's tally.
  controller.keyPressed("ㅈ", at, "ㅂ");
  controller.learner().data.fixes = 0;
  touch({kBack, "ㅂ"});
  EXPECT_EQ(data().fixes, 0);
  EXPECT_EQ(todayFixes(), 0);
}

TEST_F(RetypeTest, EnglishLettersLearnUnderTheJamoOfTheirKey) {
  touch({kLang, "a", kBack, "s"});
  // The confusion keeps the letters as typed, but the offset is shared with ㄴ, the jamo on the s
  // key.
  EXPECT_EQ(data().conf.at("a>s"), 1);
  ASSERT_TRUE(data().off.count("ㄴ"));
  EXPECT_LT(data().off.at("ㄴ").dx, 0);
  EXPECT_EQ(host(), "S");
}

TEST_F(RetypeTest, ConfirmedTapsAreCountedOnce) {
  touch({"ㄱ", "ㅏ"});
  // A tap counts once a later key follows it: ㅏ confirms ㄱ, and ㅏ itself waits for the space.
  EXPECT_EQ(data().taps, 1);
  controller.keyPressed(kSpace, {}, kSpace);
  controller.keyPressed("1", {}, "1");  // the space broke the history: nothing more
  EXPECT_EQ(data().taps, 2);
  touch({kLang, "h", "i"});
  EXPECT_EQ(data().tapsEn, 1);
}

TEST_F(RetypeTest, HistoryKeepsTheLatestEighty) {
  for (int i = 0; i < 81; ++i) controller.keyPressed("ㅣ", {0.5, 0.5}, "ㅣ");
  EXPECT_EQ(controller.history().size(), 80u);
}

}  // namespace
}  // namespace fumblo::testing
