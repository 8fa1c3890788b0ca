/*
 * Drives a KeyboardView with made-up touches through the ViewTest fixture and checks what reaches
 * the delegate, the feedback recorder, the caps, the popups and the dirty area. The touch id ties
 * a down, a move and an up together, so two fingers can overlap. Taking the delegate's events
 * empties its log, so a later expectation sees just what came since.
 */
#include <gtest/gtest.h>

#include "surface/key_ids.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;
using Events = std::vector<std::string>;

TEST_F(ViewTest, LettersFireOnLiftInLiftOrder) {
  down(1, centre("ㄱ"));
  down(2, centre("ㅏ"));
  EXPECT_TRUE(delegate.events.empty());
  EXPECT_TRUE(view.caps()[*view.indexOf("ㄱ")].isDown);
  EXPECT_EQ(view.popups().size(), 2u);
  up(2);
  up(1);
  // Both fingers were down before either lifted, and finger 2 lifted first, so ㅏ is typed ahead of
  // ㄱ.
  EXPECT_EQ(delegate.take(), (Events{"press ㅏ", "release ㅏ", "press ㄱ", "release ㄱ"}));
  EXPECT_TRUE(view.popups().empty());
  EXPECT_FALSE(view.caps()[*view.indexOf("ㄱ")].isDown);
  EXPECT_EQ(feedback.clicks, 2);
  EXPECT_EQ(feedback.impacts, (std::vector<double>{0.7, 0.7}));
  EXPECT_EQ(feedback.prepares, 2);
}

TEST_F(ViewTest, ThePointIsAFractionOfTheView) {
  down(1, {195, 118});
  // The lift carries the default point, so the 0.5 must come from the touch down: 195 of 390
  // across and 118 of 236 down.
  up(1);
  EXPECT_EQ(delegate.points.at(0), (Point{0.5, 0.5}));
}

TEST_F(ViewTest, ImmediateKeysFireAtTouchDownAndReleaseOnce) {
  down(1, centre(kBack));
  EXPECT_EQ(delegate.take(), (Events{"press BACK"}));
  // Holding the key while the virtual clock moves on adds no second press.
  queue.advance(2);
  up(1);
  EXPECT_EQ(delegate.take(), (Events{"release BACK"}));
  EXPECT_TRUE(view.popups().empty());  // function keys never pop
}

TEST_F(ViewTest, ACancelledTouchStillTypes) {
  down(1, centre("ㅎ"));
  view.touchesCancelled({{1, {}}});
  EXPECT_EQ(delegate.take(), (Events{"press ㅎ", "release ㅎ"}));
}

TEST_F(ViewTest, SlidingOffAKeyStillFiresIt) {
  down(1, centre("ㅎ"));
  move(1, centre("ㅣ"));
  up(1, centre("ㅣ"));
  EXPECT_EQ(delegate.take(), (Events{"press ㅎ", "release ㅎ"}));
}

TEST_F(ViewTest, AKeyHeldAcrossAPageSwitchStillFires) {
  down(1, centre("ㅡ"));
  down(2, centre(kReturn));
  // Taken before the rebuild, while the index still means the old layout. The assertion below
  // shows that it lies past the end of the new caps, so a lift that used it there would read out
  // of range.
  const size_t returnIndex = *view.indexOf(kReturn);
  view.setPage(Page::number);
  view.setShowGlobe(false);
  view.rebuild();
  ASSERT_GE(returnIndex, view.caps().size());  // the number page without a globe has fewer keys
  up(1);
  up(2);
  EXPECT_EQ(delegate.take(), (Events{"press ㅡ", "release ㅡ", "press RETURN", "release RETURN"}));
  for (const KeyCap& cap : view.caps()) EXPECT_FALSE(cap.isDown);
}

TEST_F(ViewTest, PopupsFollowTheLabel) {
  view.setShift(true);
  down(1, centre("ㅂ"));
  // The 1 is the touch id given to down(), not a position: a single popup is showing.
  EXPECT_EQ(view.popups().at(1).label.text, "ㅃ");
  up(1);
}

}  // namespace
}  // namespace fumblo::testing

namespace fumblo::testing {
namespace {

TEST_F(ViewTest, AKeyDownDirtiesOnlyItsCapAndPopup) {
  view.clearDirty();
  const Rect f = frameOf("ㅁ");
  down(1, centre("ㅁ"));
  const auto area = view.dirtyArea();
  ASSERT_TRUE(area.has_value());  // not the whole view
  EXPECT_LE(area->minX(), f.minX());
  EXPECT_GE(area->maxX(), f.maxX());
  EXPECT_LT(area->minY(), f.minY() - f.height);  // the bubble rises above the key
  EXPECT_LT(area->width * area->height, kDesignWidth * kDesignHeight / 4.0);
  view.clearDirty();
  view.applyTheme(KBTheme::find("mint", CapShape::jelly));
  // Dirty without an area stands for the whole view, so a caller must test isDirty() before
  // reading an empty dirtyArea() as nothing to paint.
  EXPECT_TRUE(view.isDirty());
  EXPECT_FALSE(view.dirtyArea());  // a new theme repaints everything
  up(1);
}

}  // namespace
}  // namespace fumblo::testing
