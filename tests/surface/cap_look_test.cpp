/*
 * Checks the values that capLook() and keyPopup() compute for drawing a key cap and its bubble.
 * The tests pass in a cap state, a theme, an appearance and a size, then compare the rectangles,
 * colours and outlines that come back, so nothing is drawn. Most cases use one key size, which
 * lets the expected numbers be worked out by hand from 52.5 by 47.75.
 */
#include "surface/cap_look.h"

#include <gtest/gtest.h>

#include "surface/design_size.h"
#include "surface/key_popup.h"

namespace fumblo {
namespace {

constexpr Size kWide{52.5, 47.75};

KBTheme theme(const std::string& id, CapShape cap) { return KBTheme::find(id, cap); }

// Shaded colours come out of floating-point arithmetic, so the channels are compared with a small
// tolerance.
void expectNear(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-9);
  EXPECT_NEAR(a.g, b.g, 1e-9);
  EXPECT_NEAR(a.b, b.b, 1e-9);
  EXPECT_NEAR(a.a, b.a, 1e-9);
}

TEST(CapLook, RoundCapsArePills) {
  const CapLook look = capLook(KeyCap{}, theme("mint", CapShape::round), Appearance::light, kWide);
  // The face is the 47.75 key height less 5, and the radius is half of that, which rounds the ends
  // into half circles.
  EXPECT_DOUBLE_EQ(look.faceRect.height, 42.75);
  EXPECT_DOUBLE_EQ(look.faceRadius, 21.375);
  EXPECT_TRUE(look.ringVisible);
  EXPECT_FALSE(look.glossVisible);
  EXPECT_EQ(look.grad.kind, Gradient::Kind::radial);
  ASSERT_EQ(look.ring.size(), 1u);
  EXPECT_EQ(look.ring[0].rect, look.faceRect.insetBy(2.5, 2.5));
}

TEST(CapLook, FlatCapsFillTheKeyPressedOrNot) {
  for (const bool down : {false, true}) {
    KeyCap cap;
    cap.isDown = down;
    const CapLook clay = capLook(cap, theme("mint", CapShape::clay), Appearance::light, kWide);
    EXPECT_EQ(clay.faceRect, (Rect{0, 0, 52.5, 47.75}));
    EXPECT_EQ(clay.capBackground.a, 0);
    const CapLook sa = capLook(cap, theme("cherry", CapShape::jelly), Appearance::light, kWide);
    const double shift = down ? 2 : 0;
    // The face leaves 4 points on either side, 52.5 - 8 = 44.5, and moves down by 2 when pressed
    // without changing size.
    EXPECT_EQ(sa.faceRect, (Rect{4, 2.5 + shift, 44.5, 38.25}));
    EXPECT_TRUE(sa.bodyVisible);
    // The body's top moves down by the shift while its height shrinks by the same amount, so its
    // lower edge stays at 47.75.
    EXPECT_EQ(sa.bodyRect, (Rect{0, shift, 52.5, 47.75 - shift}));
    EXPECT_EQ(sa.capRadius, 7);
    EXPECT_EQ(sa.faceRadius, 5);
  }
}

TEST(CapLook, APressedJellyCapSinksAndDims) {
  KeyCap cap;
  const KBTheme mint = theme("mint", CapShape::jelly);
  const CapLook up = capLook(cap, mint, Appearance::light, kWide);
  cap.isDown = true;
  const CapLook down = capLook(cap, mint, Appearance::light, kWide);
  EXPECT_DOUBLE_EQ(up.faceRect.height, 43.75);
  EXPECT_DOUBLE_EQ(down.faceRect.y - up.faceRect.y, 3);
  const Color pressed = mint.pressKey.light;
  // A pressed cap starts its gradient from the theme's press colour, lightened by 0.1, where the
  // raised cap lightens the key colour by 0.42.
  expectNear(down.grad.colors[0], lighter(pressed, 0.1));
  expectNear(up.grad.colors[0], lighter(mint.key.light, 0.42));
  EXPECT_TRUE(up.glossVisible);
  EXPECT_FALSE(down.glossVisible);
  expectNear(up.capBackground, darker(mint.key.light, 0.16));  // mint has no side colour
}

TEST(CapLook, GlossDimsOnDarkBackgrounds) {
  // Reads the opacity of the first gloss colour, which stands for the strength of the whole gloss.
  const auto glossAlpha = [](const KBTheme& t, Appearance a) {
    return capLook(KeyCap{}, t, a, kWide).glossGrad.colors[0].a;
  };
  EXPECT_EQ(glossAlpha(theme("default", CapShape::jelly), Appearance::light), 0.6);
  EXPECT_EQ(glossAlpha(theme("default", CapShape::jelly), Appearance::dark), 0.16);
  // The oled theme gets the dim gloss even in the light appearance, so the choice can't rest on
  // the appearance alone.
  EXPECT_EQ(glossAlpha(theme("oled", CapShape::jelly), Appearance::light), 0.16);
}

TEST(CapLook, AccentReturnKey) {
  KeyCap cap;
  cap.isAccent = true;
  cap.isSpecial = true;
  const KBTheme mint = theme("mint", CapShape::jelly);
  const CapLook look = capLook(cap, mint, Appearance::light, kWide);
  expectNear(look.faceColor, Color::hex(0x2CAABE));
  // The side is darkened by 0.22 here, against 0.16 for a plain letter cap of the same theme.
  expectNear(look.capBackground, darker(Color::hex(0x2CAABE), 0.22));
  expectNear(look.label.color, withAlpha(Color::white(), 0.98));
}

TEST(CapLook, ShiftInLetterColours) {
  KeyCap cap;
  cap.isSpecial = true;
  const KBTheme lime = theme("lime", CapShape::jelly);
  const CapLook special = capLook(cap, lime, Appearance::light, kWide);
  cap.isSpecial = false;
  const CapLook letter = capLook(cap, lime, Appearance::light, kWide);
  expectNear(special.faceColor, Color::hex(0xB0DC6E));
  expectNear(letter.faceColor, Color::hex(0xF9FCF1));
  // Lime's sides are compared with fixed colours rather than with a darkened face, unlike mint's.
  expectNear(special.capBackground, Color::hex(0x74A638));
  expectNear(letter.capBackground, Color::hex(0xC4D6A8));
  expectNear(letter.label.color, Color::hex(0x3C5A28));
}

TEST(CapLook, RimsOutlineFacesAndPopups) {
  KBTheme rimmed = theme("sky", CapShape::jelly);
  // Only this copy of the theme gets a rim. The last check uses a fresh sky theme to show that a
  // popup without one has no stroke.
  rimmed.rim = DynamicColor(Color::hex(0x102030));
  const CapLook look = capLook(KeyCap{}, rimmed, Appearance::light, kWide);
  EXPECT_EQ(look.faceBorderWidth, 1);
  const PopupLook popup = keyPopup({100, 100, 33, 47.75}, "ㅂ", rimmed, kDesignWidth, Appearance::light);
  EXPECT_EQ(popup.strokeWidth, 1);
  EXPECT_TRUE(popup.stroke);
  EXPECT_FALSE(
      keyPopup({100, 100, 33, 47.75}, "ㅂ", theme("sky", CapShape::jelly), kDesignWidth, Appearance::light).stroke);
}

TEST(CapLook, ClearCapsShowADropWhenUp) {
  const CapLook look = capLook(KeyCap{}, theme("mint", CapShape::clear), Appearance::light, kWide);
  EXPECT_TRUE(look.dropVisible);
  EXPECT_DOUBLE_EQ(look.dropRect.width, 14);
  EXPECT_EQ(look.faceColor.a, 0.55);
  EXPECT_EQ(look.capShadow.opacity, 0);
}

TEST(CapLook, IconsSitRightWithTheMascotPad) {
  KeyCap cap;
  cap.icon = "mong_default";
  cap.iconRight = true;
  cap.iconScale = 0.84;
  const CapLook look = capLook(cap, theme("default", CapShape::jelly), Appearance::light, {152.1, 47.75});
  // The icon's right edge lies 8 points inside the key, at 144.1. Its width follows the face
  // height, 43.75 * 0.84 = 36.75, not the much larger key width.
  EXPECT_DOUBLE_EQ(look.icon.frame.maxX(), 152.1 - 8);
  EXPECT_DOUBLE_EQ(look.icon.frame.width, 43.75 * 0.84);
}

TEST(KeyPopupLook, BubblesRiseAndStayInside) {
  const KBTheme mint = theme("mint", CapShape::jelly);
  // Second row, leftmost key: a bubble with a neck, pushed right to x 2.
  const PopupLook left = keyPopup({3, 66.75, 33, 47.75}, "ㅁ", mint, kDesignWidth, Appearance::light);
  ASSERT_GT(left.outline.size(), 1u);
  EXPECT_EQ(left.outline.front().kind, PathCommand::Kind::move);
  EXPECT_EQ(left.outline.back().kind, PathCommand::Kind::close);
  // The extremes start far outside any real coordinate, so the first point replaces them.
  double minX = 1e9, maxX = -1e9;
  for (const auto& c : left.outline) {
    for (const Point& p : c.points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
  }
  EXPECT_DOUBLE_EQ(minX, 2);
  EXPECT_DOUBLE_EQ(left.label.fontSize, 0.78 * 47.75);
  // Rightmost: ends 2 points from the right edge.
  const PopupLook right = keyPopup({354, 66.75, 33, 47.75}, "ㅣ", mint, kDesignWidth, Appearance::light);
  // Only the right extreme is measured again, so it must be reset or the left bubble's points
  // would still count.
  maxX = -1e9;
  for (const auto& c : right.outline) {
    for (const Point& p : c.points) maxX = std::max(maxX, p.x);
  }
  // The key itself ends at 354 + 33 = 387, which leaves the bubble one point to spread past it on
  // this side.
  EXPECT_DOUBLE_EQ(maxX, 388);
  // Top row: no room for a neck, a rounded rectangle over the key.
  const PopupLook top = keyPopup({3, 8, 33, 47.75}, "ㅂ", mint, kDesignWidth, Appearance::light);
  ASSERT_EQ(top.outline.size(), 1u);
  EXPECT_EQ(top.outline[0].kind, PathCommand::Kind::roundedRect);
  // The expression comes to 55.75 - 53.75 = 2, so the rectangle starts 2 points below the top.
  EXPECT_DOUBLE_EQ(top.outline[0].rect.y, 8 + 47.75 - (8 + 47.75 - 2));
}

}  // namespace
}  // namespace fumblo
