#include "feedback/held_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/feedback.h"

namespace fumblo {
namespace {

// Every call in the order it came, as one list.
struct CallLog final : Feedback {
  void playInputClick() override { calls.push_back("click"); }
  void impact(double intensity) override { calls.push_back("impact " + std::to_string(intensity).substr(0, 3)); }
  void prepare() override { calls.push_back("prepare"); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// What a key-down asks for.
void keyDown(Feedback& feedback) {
  feedback.playInputClick();
  feedback.impact(0.7);
  feedback.prepare();
}

TEST(HeldFeedbackTest, NothingPlaysUntilReleasedThenEverythingOnceInOrder) {
  CallLog played;
  HeldFeedback held(played);
  keyDown(held);
  held.impact(1.0);
  held.impact(0.4);
  EXPECT_TRUE(played.calls.empty());
  held.release();
  EXPECT_EQ(played.calls, (Calls{"click", "impact 0.7", "prepare", "impact 1.0", "impact 0.4"}));
  // Released once: a second release, with nothing asked since, plays nothing.
  held.release();
  EXPECT_EQ(played.calls.size(), 5u);
}

TEST(HeldFeedbackTest, EachKeyDownPlaysOnceAcrossManyFrames) {
  CallLog played;
  HeldFeedback held(played);
  // Taps, each answered by its frame, and frames that had no key-down.
  for (int tap = 0; tap < 3; ++tap) {
    keyDown(held);
    held.release();
    held.release();
  }
  EXPECT_EQ(played.calls, (Calls{"click", "impact 0.7", "prepare", "click", "impact 0.7", "prepare", "click",
                                 "impact 0.7", "prepare"}));
}

}  // namespace
}  // namespace fumblo
