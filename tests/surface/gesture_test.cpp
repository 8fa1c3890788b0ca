#include <gtest/gtest.h>

#include "surface/key_ids.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;
using Events = std::vector<std::string>;

class GestureTest : public ViewTest {
 protected:
  // A point on the space bar well left of the mascot.
  Point spaceLeft() const { return {frameOf(kSpace).x + 20, centre(kSpace).y}; }
  Point mascot() const { return {frameOf(kSpace).maxX() - 10, centre(kSpace).y}; }
};

TEST_F(GestureTest, HoldingTheLanguageKeySwitchesKeyboards) {
  down(1, centre(kLang));
  queue.advance(0.5);
  EXPECT_EQ(delegate.take(), (Events{"press LANG_HOLD raw LANG"}));
  up(1);
  EXPECT_TRUE(delegate.take().empty());

  down(2, centre(kLang));
  queue.advance(0.4);
  up(2);
  queue.advance(1);
  EXPECT_EQ(delegate.take(), (Events{"press LANG", "release LANG"}));
}

TEST_F(GestureTest, ASpaceTapTypesAndAHoldArmsTheCursor) {
  down(1, spaceLeft());
  queue.advance(0.2);
  up(1);
  EXPECT_EQ(delegate.take(), (Events{"press SPACE", "release SPACE"}));

  down(2, spaceLeft());
  queue.advance(0.35);
  EXPECT_TRUE(view.cursorOn());
  EXPECT_EQ(feedback.impacts.back(), 1.0);
  up(2);
  EXPECT_TRUE(delegate.take().empty());
  EXPECT_FALSE(view.cursorOn());
}

TEST_F(GestureTest, DraggingMovesTheCursorByStepsWithSpeed) {
  const Point start = spaceLeft();
  down(1, start);
  queue.advance(0.1);
  move(1, {start.x + 30, start.y});  // 28 points of travel arm at once
  EXPECT_TRUE(view.cursorOn());
  EXPECT_TRUE(delegate.take().empty());
  // Slow samples: 20 ms apart, 4 points each (0.2 points/ms).
  double x = start.x + 30;
  for (int i = 0; i < 10; ++i) {
    queue.advance(0.02);
    x += 4;
    move(1, {x, start.y});
  }
  int moved = 0;
  for (const auto& e : delegate.take()) {
    ASSERT_EQ(e.rfind("move ", 0), 0u) << e;
    moved += std::stoi(e.substr(5));
  }
  EXPECT_GE(moved, 4);  // about 40 smoothed points at 8 points a step
  EXPECT_LE(moved, 5);
  // A fast sample: 16 points in 10 ms is 1.6 points/ms, three characters a step.
  queue.advance(0.01);
  move(1, {x + 16, start.y});
  const auto fast = delegate.take();
  ASSERT_EQ(fast.size(), 1u);
  const int steps = std::stoi(fast[0].substr(5));
  EXPECT_GT(steps, 0);
  EXPECT_EQ(steps % 3, 0) << fast[0];
  up(1);
  EXPECT_TRUE(delegate.take().empty());  // the space was consumed
}

TEST_F(GestureTest, SamplesUnderEightMillisecondsAreTimedAsEight) {
  const Point start = spaceLeft();
  down(1, start);
  move(1, {start.x + 30, start.y});
  queue.advance(0.1);
  move(1, {start.x + 40, start.y});  // smoothed travel 7: no step yet
  EXPECT_TRUE(delegate.take().empty());
  queue.advance(0.001);
  // 4 points in 1 ms would be fast (x3); timed as 8 ms it is 0.5 points/ms (x1).
  move(1, {start.x + 44, start.y});
  EXPECT_EQ(delegate.take(), (Events{"move 1"}));
}

TEST_F(GestureTest, AReversalSwallowsOneStep) {
  const Point start = spaceLeft();
  down(1, start);
  move(1, {start.x + 30, start.y});
  double x = start.x + 30;
  for (int i = 0; i < 5; ++i) {
    queue.advance(0.05);
    x += 8;
    move(1, {x, start.y});
  }
  delegate.take();
  Events back;
  for (int i = 0; i < 6; ++i) {
    queue.advance(0.05);
    x -= 8;
    move(1, {x, start.y});
  }
  const auto events = delegate.take();
  int left = 0;
  for (const auto& e : events) left += std::stoi(e.substr(5));
  // Six slow steps back (minus the smoothing lag), one of them swallowed.
  EXPECT_LE(left, -3);
  EXPECT_GE(left, -5);
  EXPECT_EQ(events.front(), "move -1");
}

TEST_F(GestureTest, ASecondFingerCancelsTheArming) {
  down(1, spaceLeft());
  down(2, centre("ㅎ"));
  up(2);
  queue.advance(2);
  up(1);
  EXPECT_EQ(delegate.take(), (Events{"press ㅎ", "release ㅎ", "press SPACE", "release SPACE"}));
}

TEST_F(GestureTest, HoldingTheMascotOpensTheMenuAndTheSameFingerChooses) {
  down(1, mascot());
  queue.advance(0.6);
  ASSERT_TRUE(view.menu().onScreen());
  EXPECT_FALSE(view.cursorOn());
  EXPECT_NEAR(view.menu().panel().maxY(), frameOf(kSpace).minY() - 6, 1e-9);
  const MenuChip& mint = view.menu().chips().at(2);
  ASSERT_EQ(mint.id, "mint");
  const Point onChip{view.menu().panel().x + mint.box.midX(), view.menu().panel().y + mint.box.midY()};
  move(1, onChip);
  EXPECT_EQ(view.menu().hot(), "mint");
  up(1, onChip);
  EXPECT_FALSE(view.menu().onScreen());
  EXPECT_EQ(view.theme().id, "mint");
  EXPECT_EQ(store.currentId(), "mint");
  EXPECT_TRUE(delegate.take().empty());  // no space typed
}

TEST_F(GestureTest, SlidingOffTheMascotTurnsIntoTheCursor) {
  const Point start = mascot();
  down(1, start);
  move(1, {start.x - 10, start.y});
  queue.advance(0.3);
  move(1, {start.x - 13, start.y});  // past the 12-point slop: no menu
  queue.advance(1);
  EXPECT_FALSE(view.menu().onScreen());
  EXPECT_FALSE(view.cursorOn());  // the cursor timer was cancelled by the mascot touch
  move(1, {start.x - 29, start.y});
  EXPECT_TRUE(view.cursorOn());
  up(1);
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(GestureTest, TheFingerThatOpenedTheMenuIsNoLongerTheCursorFinger) {
  down(1, mascot());
  queue.advance(0.6);
  ASSERT_TRUE(view.menu().onScreen());
  const Rect tab = view.menu().tabColor().frame;
  const Point onTab{view.menu().panel().x + tab.midX(), view.menu().panel().y + tab.midY()};
  up(1, onTab);  // a tab keeps the menu open
  ASSERT_TRUE(view.menu().onScreen());
  const Point key = centre(kReturn);
  down(1, key);  // the same id again (the mouse), outside the panel
  EXPECT_FALSE(view.menu().onScreen());
  queue.advance(0.5);
  move(1, {key.x - 60, key.y});
  up(1, {key.x - 60, key.y});
  for (const auto& event : delegate.take()) EXPECT_EQ(event.rfind("move", 0), std::string::npos) << event;
  EXPECT_FALSE(view.cursorOn());
}

TEST_F(GestureTest, JustLeftOfTheMascotArmsTheCursorInstead) {
  const Rect space = frameOf(kSpace);
  const double regionStart = space.maxX() - (0.84 * space.height + 16);
  down(1, {regionStart - 1, space.midY()});
  queue.advance(0.7);
  EXPECT_FALSE(view.menu().onScreen());
  EXPECT_TRUE(view.cursorOn());
  up(1);
}

}  // namespace
}  // namespace fumblo::testing
