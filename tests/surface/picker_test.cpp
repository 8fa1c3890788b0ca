#include <gtest/gtest.h>

#include "surface/key_ids.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class PickerTest : public ViewTest {
 protected:
  std::string picked(Point p) const { return view.keys()[view.pick(p)->index].id; }
  std::string raw(Point p) const { return view.pick(p)->raw; }
};

TEST_F(PickerTest, NonLetterKeysOwnHalfOfEveryGap) {
  const Rect shift = frameOf(kShift);
  EXPECT_EQ(picked({shift.maxX() + 2.9, shift.midY()}), kShift);  // in the gap, nearer SHIFT
  EXPECT_EQ(picked({shift.maxX() + 3.1, shift.midY()}), "ㅋ");
  EXPECT_EQ(picked({1, centre("ㅂ").y}), "ㅂ");  // side margin
  EXPECT_EQ(picked({centre("ㅈ").x, 2}), "ㅈ");  // top margin
}

TEST_F(PickerTest, NumberPageFallsBackToTheNearestKey) {
  view.setPage(Page::number);
  view.rebuild();
  EXPECT_EQ(picked({centre("3").x, 1}), "3");  // above the enlarged first row
}

TEST_F(PickerTest, ExactMidpointsGoToTheEarlierKey) {
  const Point a = centre("ㅂ"), b = centre("ㅈ");
  EXPECT_EQ(picked({(a.x + b.x) / 2, a.y}), "ㅂ");
  const Point over = centre("ㅂ"), under = centre("ㅁ");
  EXPECT_EQ(picked({(over.x + under.x) / 2, (over.y + under.y) / 2}), "ㅂ");  // the upper row first
}

TEST_F(PickerTest, LearnedOffsetsMoveTheAnswerAndKeepTheRaw) {
  const Rect j = frameOf("ㅈ");
  const Point touch{j.minX() + 1, j.midY()};  // inside ㅈ, near ㅂ
  EXPECT_EQ(picked(touch), "ㅈ");
  learner.data.off["ㅂ"] = {0.35, 0, 10};  // this user hits ㅂ far to its right
  EXPECT_EQ(picked(touch), "ㅂ");
  EXPECT_EQ(raw(touch), "ㅈ");
  learner.data.fixOn = false;
  EXPECT_EQ(picked(touch), "ㅈ");
}

TEST_F(PickerTest, EnglishKeysShareTheKoreanOffsets) {
  view.setPage(Page::english);
  view.rebuild();
  const Rect w = frameOf("w");
  const Point touch{w.minX() + 1, w.midY()};
  learner.data.off["ㅂ"] = {0.35, 0, 10};
  EXPECT_EQ(picked(touch), "q");
  EXPECT_EQ(raw(touch), "w");
}

TEST_F(PickerTest, NearTiesFollowTheConfusionTallies) {
  const Point a = centre("ㅂ"), b = centre("ㅈ");
  const Point touch{(a.x + b.x) / 2 - 0.5, a.y};  // a hair nearer ㅂ
  EXPECT_EQ(picked(touch), "ㅂ");
  learner.data.conf["ㅂ>ㅈ"] = 2;  // below the threshold of 3
  EXPECT_EQ(picked(touch), "ㅂ");
  learner.data.conf["ㅂ>ㅈ"] = 3;
  EXPECT_EQ(picked(touch), "ㅈ");
  EXPECT_EQ(raw(touch), "ㅂ");
  learner.data.conf["ㅈ>ㅂ"] = 1;  // the difference counts
  EXPECT_EQ(picked(touch), "ㅂ");
  // A horizontal thumb lowers the bar for neighbours in a row to 2.
  learner.data.dirH = 30;
  learner.data.conf["ㅂ>ㅈ"] = 3;
  EXPECT_EQ(learner.thumb().type, ThumbType::horizontal);
  EXPECT_EQ(picked(touch), "ㅈ");
  // A clear winner is never overturned.
  learner.data.conf["ㅂ>ㅈ"] = 50;
  EXPECT_EQ(picked(centre("ㅂ")), "ㅂ");
}

}  // namespace
}  // namespace fumblo::testing
