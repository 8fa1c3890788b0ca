/*
 * Checks what the controller loads from and saves to the preferences as it appears, disappears and
 * is followed by a new controller.
 */
#include <gtest/gtest.h>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

TEST_F(ControllerTest, AppearingAppliesTheStoredThemeAndCap) {
  controller.themeStore().save("mint");
  controller.themeStore().saveCap(CapShape::round);
  controller.viewWillAppear();
  EXPECT_EQ(controller.view().theme().id, "mint");
  EXPECT_EQ(controller.view().theme().cap, CapShape::round);
}

TEST_F(ControllerTest, TypingSavesTheRecordASecondLaterAndDisappearingAtOnce) {
  auto& own = *preferences.standard();
  // The clock stops 0.2 s after the last key, too soon for the delayed save.
  press({"ㄱ", "ㅏ"}, 0.2);
  EXPECT_FALSE(own.data(Learner::kStoreKey));
  queue.advance(1);
  ASSERT_TRUE(own.data(Learner::kStoreKey));

  controller.keyPressed("ㅏ", {0.5, 0.5}, "ㅓ");  // a fix
  // No time passes after the fix, so only disappearing can have saved it.
  controller.viewWillDisappear();
  EXPECT_EQ(decodeLearnData(*own.data(Learner::kStoreKey))->fixes, 1);
  EXPECT_TRUE(controller.tokens().empty());
}

TEST_F(ControllerTest, ANewControllerLoadsWhatTheLastOneLearned) {
  controller.keyPressed("ㅏ", {0.5, 0.5}, "ㅓ");
  controller.viewWillDisappear();
  // No life-cycle call follows, so the record must be loaded during construction.
  KeyboardViewController next({queue, document, preferences, feedback, resources});
  EXPECT_EQ(next.learner().data.fixes, 1);
}

}  // namespace
}  // namespace fumblo::testing
