#include "fumblo-sim/typist.h"

#include <gtest/gtest.h>

namespace fumblo::sim {
namespace {

TEST(Typist, TheKeyboardLearnsToFixTheThumbsErrors) {
  TypistOptions options;
  options.text = "오늘은 날씨가 정말 좋네요\n우리 같이 산책하러 갈까요";
  options.taps = 2000;
  options.seed = 3;
  const TypistReport report = runTypist(options);
  EXPECT_TRUE(report.finalTextMatches) << report.typed;
  EXPECT_EQ(report.total.touches, 2000);
  // Stops the test here if the windows are missing, since back() on an empty vector is undefined.
  // The last window is used because the keyboard has had the most touches to learn from by then.
  ASSERT_EQ(report.windows.size(), 4u);
  const TypistWindow& late = report.windows.back();
  // Whole numbers avoid a division: with 40 nearest-key errors, 20 wrong picks pass (40 < 41) and
  // 21 fail (42).
  EXPECT_LT(late.pickedWrong * 2, late.nearestWrong + 1);  // at most half the plain error
  EXPECT_LE(report.total.limitWrong, report.total.pickedWrong);
  EXPECT_GT(report.total.fixesRight, report.total.fixesWrong * 5);
}

TEST(Typist, TheSmartPickerMakesFarFewerErrors) {
  TypistOptions options;
  options.text = "오늘은 날씨가 정말 좋네요\n우리 같이 산책하러 갈까요\n점심은 뭐 먹을지 아직 못 정했어요";
  options.taps = 2000;
  options.seed = 5;
  options.picker = PickerChoice::smart;
  const TypistReport report = runTypist(options);
  EXPECT_EQ(report.picker, PickerChoice::smart);
  EXPECT_TRUE(report.finalTextMatches) << report.typed;
  EXPECT_EQ(report.total.pickedWrong, report.total.smartWrong);            // it typed with the smart picker
  EXPECT_LE(report.total.smartWrong * 5, report.total.designedWrong * 3);  // at most 0.6 of it
  EXPECT_LT(report.total.smartFunction, report.total.designedFunction);
  // A model that cannot be read leaves the touch alone to decide: still exact.
  options.model = "/nonexistent/model";
  EXPECT_TRUE(runTypist(options).finalTextMatches);
}

TEST(Typist, AThumbThatNeverHitsItsKeysEndsTheRunAsFailed) {
  // Touches four times as far off as a thumb's never land on their key; in
  // the warm-up they count for nothing, so only the stop ends the run.
  TypistOptions options;
  options.text = "오늘은 날씨가 정말 좋네요";
  options.warmText = options.text;
  options.taps = 50;
  options.warm = 50;
  options.offset = 4;
  const TypistReport report = runTypist(options);
  EXPECT_TRUE(report.stalled);
  EXPECT_FALSE(report.finalTextMatches);
  EXPECT_EQ(report.total.touches, 0);
  // An ordinary thumb is never stopped.
  options.offset = 1;
  const TypistReport ordinary = runTypist(options);
  EXPECT_FALSE(ordinary.stalled);
  EXPECT_TRUE(ordinary.finalTextMatches) << ordinary.typed;
}

TEST(Typist, EnglishAndTwoThumbsFinishTheText) {
  TypistOptions options;
  options.text = "The weather is lovely today\nShall we go for a walk";
  options.taps = 600;
  options.thumbs = 2;
  options.spread = 1.5;
  const TypistReport report = runTypist(options);
  EXPECT_TRUE(report.finalTextMatches) << report.typed;
  // Proves that mistakes were made and deleted, so the matching text is not just the result of
  // flawless typing.
  EXPECT_GT(report.backspaces, 0);
}

TEST(Typist, TextWithNothingToTypeTypesNothing) {
  TypistOptions options;
  // Nothing here can be typed, so the run must end with no touches even though ten were requested.
  options.text = "...!!!";
  options.taps = 10;
  EXPECT_EQ(runTypist(options).total.touches, 0);
}

}  // namespace
}  // namespace fumblo::sim
