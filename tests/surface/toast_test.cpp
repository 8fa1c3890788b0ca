/*
 * Checks the banner that slides no keys and takes no touches here, only its look, its timing and
 * the redraws it asks for. show fixes the width, theme and texts, then the queue's clock drives a
 * fade in, a stay and a fade out. The manual queue starts at zero and moves only when a test
 * advances it, so alpha can be checked at exact moments.
 */
#include "surface/design_size.h"
#include "surface/toast_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/manual_queue.h"
#include "support/name_set_resources.h"

namespace fumblo {
namespace {

class ToastTest : public ::testing::Test {
 protected:
  // The toast is built from the queue and the resources, so both are declared first; they are then
  // also destroyed after it.
  ManualQueue queue{0};
  NameSetResources resources;
  ToastView toast{queue, resources};
};

TEST_F(ToastTest, LaysOutForTheWidthAndTheme) {
  toast.show(kDesignWidth, KBTheme::find("mint", CapShape::jelly), "기념일", "22번 고쳤어요");
  ToastLook look = toast.look(Appearance::light);
  // The pill is centred: (390 - 340) / 2 = 25 here, and (300 - 270) / 2 = 15 on the narrower width
  // below.
  EXPECT_EQ(look.pill, (Rect{25, 3, 340, 50}));
  EXPECT_EQ(look.border, Color::hex(0x2CAABE));
  // The title starts 52.5 points into the pill and ends 50 before its right edge, hence the 102.5
  // taken off the width.
  EXPECT_EQ(look.title.frame, (Rect{25 + 52.5, 9, 340 - 102.5, 22}));
  EXPECT_FALSE(look.face.visible);  // neither picture exists
  EXPECT_FALSE(look.deco.visible);

  resources.add("space_logo");
  resources.add("deco_oled");
  toast.show(300, KBTheme::find("oled", CapShape::jelly), "a", "b");
  look = toast.look(Appearance::light);
  EXPECT_EQ(look.pill, (Rect{15, 3, 270, 50}));
  EXPECT_EQ(look.border, Color::hex(0x1A1A1E));  // no accent: the function-key colour
  EXPECT_EQ(look.faceBgColor, withAlpha(Color::hex(0x1A1A1E), 0.22));
  EXPECT_EQ(look.face.picture, "space_logo");
  EXPECT_TRUE(look.face.visible);
  EXPECT_TRUE(look.deco.visible);
}

TEST_F(ToastTest, FadesInStaysAndFadesOut) {
  toast.show(kDesignWidth, KBTheme::standard(), "t", "s");
  EXPECT_EQ(toast.alpha(), 0);
  queue.advance(0.125);
  EXPECT_NEAR(toast.alpha(), 0.5, 1e-9);
  queue.advance(0.125 + 2.2);
  EXPECT_EQ(toast.alpha(), 1);
  queue.advance(0.35 / 2);
  EXPECT_NEAR(toast.alpha(), 0.5, 1e-9);
  EXPECT_TRUE(toast.onScreen());
  // The tiny extra step keeps rounding in the summed times from leaving the last callback just
  // ahead of the clock.
  queue.advance(0.35 / 2 + 1e-9);
  EXPECT_FALSE(toast.onScreen());
}

TEST_F(ToastTest, ASecondBannerReplacesTheFirstForItsFullTime) {
  toast.show(kDesignWidth, KBTheme::standard(), "first", "");
  // At 2.65 seconds the first banner has 0.15 left. If its fade were still running, it would take
  // the second one down early.
  queue.advance(0.25 + 2.2 + 0.2);  // the first is fading out
  toast.show(kDesignWidth, KBTheme::standard(), "second", "");
  EXPECT_EQ(toast.title(), "second");
  queue.advance(0.25 + 2.2);
  EXPECT_TRUE(toast.onScreen());
  EXPECT_EQ(toast.alpha(), 1);
  queue.advance(0.35 + 1e-9);
  EXPECT_FALSE(toast.onScreen());
}

// Drawing it costs only while it moves: every frame of a fade asks for its
// area, the stay asks once (settled), and the end once more (gone).
TEST_F(ToastTest, AsksForFramesOnlyWhileItFades) {
  std::vector<Rect> asked;
  toast.onChange = [&](const Rect& area) { asked.push_back(area); };
  toast.show(kDesignWidth, KBTheme::standard(), "t", "s");
  const Rect area = toast.area();
  const ToastLook look = toast.look(Appearance::light);
  // The area holds the pill and its blurred, dropped shadow.
  EXPECT_TRUE(area.contains({look.pill.x - 2 * look.shadow.blur, look.pill.y - 2 * look.shadow.blur}));
  EXPECT_TRUE(area.contains({look.pill.maxX() + 2 * look.shadow.blur,
                             look.pill.maxY() + 2 * look.shadow.blur + look.shadow.offset.y - 1e-9}));
  // Counts the redraws asked for in a stretch of time, starting from an empty list. The calls
  // below follow one another on the same clock, so their order matters.
  const auto framesDuring = [&](double seconds) {
    asked.clear();
    queue.advance(seconds);
    for (const Rect& r : asked) EXPECT_EQ(r, area);
    return asked.size();
  };
  // 0.24 seconds at 60 frames a second is 14.4 frames; the tolerance allows for where the first
  // one falls.
  EXPECT_NEAR(framesDuring(ToastView::kFadeIn - 0.01), (ToastView::kFadeIn - 0.01) * 60, 1.5);
  EXPECT_EQ(framesDuring(0.02), 2u);  // the last fade frame, then settled
  // This stretch ends just before the stay does, so no frame of the fade out can fall into it.
  EXPECT_EQ(framesDuring(ToastView::kStay - 0.02), 0u);
  EXPECT_NEAR(framesDuring(ToastView::kFadeOut + 0.05), ToastView::kFadeOut * 60 + 1, 1.5);
  EXPECT_FALSE(toast.onScreen());
  // Nothing may stay scheduled once the banner is gone.
  EXPECT_EQ(framesDuring(5), 0u);
}

}  // namespace
}  // namespace fumblo
