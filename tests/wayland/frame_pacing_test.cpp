// Which of the panel's frames ask the compositor for a callback (and so
// make the next frame wait for it): those of a run close behind one another
// from its third frame on, and every frame until the panel is known to be on
// screen.
#include "wayland/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace fumblo {
namespace {

struct Frame {
  Instant at;
  bool shownYet;
  bool asks;
};

TEST(FramePacingTest, OnlyRunsOfCloseFramesOrFramesBeforeThePanelShowsAsk) {
  const std::vector<Frame> frames{
      {10.000, false, true},  // the first frame: is the panel on screen?
      {10.200, false, true},  // still not shown (KWin holds a panel back)
      {10.500, true, false},  // a tap's press, alone
      {10.580, true, false},  // its release, 80 ms later
      {11.000, true, false},  // the next tap
      {11.010, true, false},  // press and release handled together
      {11.500, true, false},  // a thumb's press,
      {11.520, true, false},  // the other thumb's release,
      {11.540, true, true},   // the first's release: a run
      {12.000, true, false},  // a drag starts
      {12.016, true, false},  // its second frame may go unseen
      {12.033, true, true},   // then the screen's pace
      {12.049, true, true},   //
      {12.080, true, true},   // 31 ms behind: still one run
      {12.112, true, false},  // 32 ms behind: a frame of its own
      {12.200, true, false},  // the drag rested
  };
  FramePacing pacing;
  for (const Frame& frame : frames) {
    EXPECT_EQ(pacing.asksForCallback(frame.at, frame.shownYet), frame.asks) << "the frame at " << frame.at << " s";
  }
}

TEST(FramePacingTest, APanelShownAgainStartsAfresh) {
  FramePacing pacing;
  EXPECT_TRUE(pacing.asksForCallback(5.000, false));
  EXPECT_FALSE(pacing.asksForCallback(6.000, true));
  pacing.reset();
  EXPECT_TRUE(pacing.asksForCallback(6.010, false)) << "the new panel's first frame";
  EXPECT_FALSE(pacing.asksForCallback(6.500, true));
  pacing.reset();
  EXPECT_FALSE(pacing.asksForCallback(6.510, true)) << "a frame of a new panel is not close behind the old one's";
}

}  // namespace
}  // namespace fumblo
