// A phone turned on its side: the keyboard on a screen 360 points high.
#include <gtest/gtest.h>

#include "surface/cap_look.h"
#include "surface/key_ids.h"
#include "surface/panel_height.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

// One row of the table: the height a panel was designed for, the share of the screen it may take,
// the screen's height if known, and the expected result.
struct HeightCase {
  double designed, share;
  std::optional<double> screen;
  double fitted;
};

// The result is the smaller of the designed height and the share of the screen, rounded down. For
// the keyboard 480 allows 240, so 236 stays; 360 allows 180; 301 allows 150.5, which becomes 150.
// The report may take more: 270 of 360. An unknown or zero screen height sets no limit.
TEST(PanelHeight, DesignedHeightsUprightAtMostAShareOfAShortScreen) {
  const HeightCase cases[] = {
      {236, PanelHeight::kKeyboardShare, std::nullopt, 236},  // screen not known yet
      {236, PanelHeight::kKeyboardShare, 720, 236},           // phone upright
      {236, PanelHeight::kKeyboardShare, 480, 236},           // short, still room for the designed one
      {236, PanelHeight::kKeyboardShare, 360, 180},           // on its side
      {236, PanelHeight::kKeyboardShare, 301, 150},           // whole points
      {330, PanelHeight::kReportShare, 720, 330},
      {330, PanelHeight::kReportShare, 360, 270},
      {236, PanelHeight::kKeyboardShare, 0, 236},  // an output that told no size
  };
  for (const HeightCase& c : cases) {
    EXPECT_EQ(PanelHeight::fitted(c.designed, c.share, c.screen), c.fitted)
        << c.designed << " on " << c.screen.value_or(-1);
  }
}

class ShortScreenTest : public ViewTest {
 protected:
  // The fixture's view is laid out again at the low size before each test, so frameOf and centre
  // already give landscape positions.
  ShortScreenTest() { view.layoutSubviews(kLandscape); }
  // 180 is the fitted keyboard height for a 360-point screen, as in the table above.
  static constexpr Size kLandscape{720, 180};
};

TEST_F(ShortScreenTest, EveryKeyOfEveryPageIsInsideTheLowerKeyboard) {
  for (const Page page : {Page::hangul, Page::english, Page::number, Page::symbol}) {
    view.setPage(page);
    view.rebuild();
    // Each page is laid out at the low size again after its rebuild, so the frames checked below
    // belong to this size and not to an earlier one.
    view.layoutSubviews(kLandscape);
    for (const auto& key : view.keys()) {
      const Rect& f = key.frame;
      EXPECT_GE(f.minX(), 0) << key.id;
      EXPECT_GE(f.minY(), 0) << key.id;
      EXPECT_LE(f.maxX(), kLandscape.width) << key.id;
      EXPECT_LE(f.maxY(), kLandscape.height) << key.id;
      // Rows have a minimum height, and a layout that reached it could run past the bottom edge.
      // Checking this together with maxY shows that all rows fit without going below the minimum.
      EXPECT_GE(f.height, LayoutMetrics::minRowHeight) << key.id;
    }
  }
  // A tap in the bottom row's space bar is still the space bar.
  tap(kSpace);
  EXPECT_EQ(delegate.take(), (std::vector<std::string>{"press SPACE", "release SPACE"}));
}

TEST_F(ShortScreenTest, CapTextsAndPicturesShrinkWithTheKeyUprightOnesDoNot) {
  const size_t index = *view.indexOf("ㅂ");
  const KeyCap& cap = view.caps().at(index);
  const Rect low = frameOf("ㅂ");
  const CapLook lowLook = capLook(cap, view.theme(), Appearance::light, {low.width, low.height});
  // The scale is the key's real height over the designed one, and the cap's own font size stays
  // unscaled; only the look applies the factor.
  const double k = low.height / LayoutMetrics::designedRowHeight;
  EXPECT_LT(k, 1);
  EXPECT_DOUBLE_EQ(lowLook.label.fontSize, cap.labelFontSize * k);
  EXPECT_LE(lowLook.label.fontSize, lowLook.faceRect.height);

  // Back at the design size the factor is 1, so the look must return the plain sizes, 22 for the
  // label and 10 for the hint. Laying out again does not reorder the caps, so the index still
  // holds.
  view.layoutSubviews(kDesignSize);
  const Rect upright = frameOf("ㅂ");
  EXPECT_DOUBLE_EQ(upright.height, LayoutMetrics::designedRowHeight);
  const CapLook uprightLook =
      capLook(view.caps().at(index), view.theme(), Appearance::light, {upright.width, upright.height});
  EXPECT_DOUBLE_EQ(uprightLook.label.fontSize, 22);
  EXPECT_DOUBLE_EQ(uprightLook.hint.fontSize, 10);
}

TEST_F(ShortScreenTest, ThePopupScalesWithTheKey) {
  const Point at = centre("ㅁ");
  down(1, at);
  ASSERT_EQ(view.popups().size(), 1u);
  // The popup exists only while the finger is down, so this reference must not be used after the
  // up below.
  const PopupLook& popup = view.popups().begin()->second;
  // The font is 0.78 of the key's height, about 37 points on an upright key. The first check fails
  // if the designed height is used, the second if the factor is wrong.
  EXPECT_LT(popup.label.fontSize, 0.78 * LayoutMetrics::designedRowHeight);
  EXPECT_NEAR(popup.label.fontSize, 0.78 * frameOf("ㅁ").height, 1e-9);
  up(1, at);
}

TEST_F(ShortScreenTest, EveryItemOfTheThemeMenuIsInsideIt) {
  const Rect space = frameOf(kSpace);
  down(7, {space.maxX() - 10, space.midY()});
  queue.advance(0.6);
  ASSERT_TRUE(view.menu().onScreen());
  const Rect panel = view.menu().panel();
  EXPECT_LE(panel.maxY(), kLandscape.height);
  // Buttons and chips are placed relative to the panel, so they are compared with a rectangle of
  // its size at the origin, not with the panel's own position.
  const Rect inside{0, 0, panel.width, panel.height};
  for (const MenuButton* button :
       {&view.menu().status(), &view.menu().tabColor(), &view.menu().tabRetro(), &view.menu().capButton()}) {
    EXPECT_TRUE(button->frame.minX() >= 0 && button->frame.minY() >= 0 && button->frame.maxX() <= inside.maxX() &&
                button->frame.maxY() <= inside.maxY())
        << button->text;
  }
  ASSERT_FALSE(view.menu().chips().empty());
  for (const MenuChip& chip : view.menu().chips()) {
    EXPECT_GT(chip.box.height, 4) << chip.id;  // a picture to see, not a line
    // The name has a frame of its own beside the picture's, so the two are joined before the lower
    // edge is checked.
    EXPECT_LE(chip.box.united(chip.name).maxY(), inside.maxY()) << chip.id;
    EXPECT_LE(chip.box.maxX(), inside.maxX()) << chip.id;
  }
  up(7, {0, 0});
}

}  // namespace
}  // namespace fumblo::testing
