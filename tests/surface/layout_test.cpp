/*
 * Checks where the keys are placed, and what each cap shows for a given page, shift state and
 * theme. layoutFrames turns rows of key widths into rectangles, and the view keeps one cap for
 * each key at the same index. State changes reach the caps by different routes: a new page is
 * followed by rebuild, a new letter page by refreshLabels, while shift, caps lock and a theme show
 * at once. Pictures are looked up by name in the resources, and a missing one leaves its
 * decoration out.
 */
#include <gtest/gtest.h>

#include "surface/key_ids.h"
#include "surface/key_layout.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

// A unit is 33 points wide with gaps of 6 and side margins of 3, so ten keys fill the width: 3 +
// 10 * 33 + 9 * 6 + 3 = 390.
TEST_F(ViewTest, LaysOutAPhoneSizedKeyboard) {
  const auto& keys = view.keys();
  ASSERT_EQ(keys.size(), 10u + 9 + 9 + 5);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(keys[i].frame.x, 3 + i * 39.0, 1e-9);
    EXPECT_NEAR(keys[i].frame.width, 33, 1e-9);
    EXPECT_NEAR(keys[i].frame.height, 47.75, 1e-9);
  }
  // Nine keys take 9 * 33 + 8 * 6 = 345 points, and the row is centred: (390 - 345) / 2 = 22.5.
  EXPECT_NEAR(frameOf("ㅁ").x, 22.5, 1e-9);
  // SHIFT and BACK share what seven letters and eight gaps leave of the 384 points: (384 - 231 -
  // 48) / 2 = 52.5.
  EXPECT_NEAR(frameOf(kShift).width, 52.5, 1e-9);
  EXPECT_NEAR(frameOf(kBack).width, 52.5, 1e-9);
  EXPECT_NEAR(frameOf(kSpace).width, 152.1, 1e-9);
  EXPECT_NEAR(frameOf(kSpace).y, 8 + 3 * (47.75 + 11), 1e-9);
  EXPECT_EQ(keys.back().row, 3);
  EXPECT_TRUE(keys[0].isLetter);
  EXPECT_FALSE(keys[*view.indexOf(kShift)].isLetter);

  view.setShowGlobe(false);
  view.rebuild();
  EXPECT_FALSE(view.indexOf(kGlobe));
  // The space bar takes over the globe key's 1.3 units and the gap beside it: 152.1 + 42.9 + 6 =
  // 201.
  EXPECT_NEAR(frameOf(kSpace).width, 152.1 + 33 * 1.3 + 6, 1e-9);
}

TEST(Layout, ShortViewsAndCrowdedRowsRunPastTheEdges) {
  // Rows stop shrinking at 30 points, so four of them need 120 even before the gaps and cannot fit
  // in 100.
  const auto frames = layoutFrames(rowsFor(Page::hangul, true), {kDesignWidth, 100});
  EXPECT_EQ(frames.front().height, 30);
  EXPECT_GT(frames.back().maxY(), 100);

  // The three letters and the gaps use 11 * 33 + 3 * 6 = 381 of the 384 points. The last key would
  // get 3, is held at 33 instead, and ends at 3 + 381 + 33 = 417.
  const std::vector<Row> crowded{{{"a", 4}, {"b", 4}, {"c", 3}, {"F", 1, true}}};
  const auto row = layoutFrames(crowded, kDesignSize);
  EXPECT_NEAR(row[3].width, 33, 1e-9);  // one unit at least
  EXPECT_NEAR(row[0].x, 3, 1e-9);       // starts at the margin
  EXPECT_GT(row[3].maxX(), 387);
}

TEST_F(ViewTest, NumberAndSymbolKeysAreNeverLetters) {
  for (const Page page : {Page::number, Page::symbol}) {
    view.setPage(page);
    view.rebuild();
    for (const Key& key : view.keys()) EXPECT_FALSE(key.isLetter) << key.id;
  }
  // The loop above would also pass with no keys at all, so this makes sure a page was really
  // built.
  EXPECT_TRUE(view.indexOf("₩") || view.indexOf("•"));
}

TEST_F(ViewTest, LabelsFollowShiftCapsAndPages) {
  // The index is looked up on every call because a rebuild can move or remove keys. The id must be
  // on the current page, since the optional is dereferenced unchecked.
  const auto capOf = [&](const std::string& id) { return view.caps()[*view.indexOf(id)]; };
  view.setShift(true);
  EXPECT_EQ(capOf("ㅂ").label, "ㅃ");
  EXPECT_EQ(capOf("ㅗ").label, "ㅗ");
  EXPECT_EQ(capOf(kShift).label, "⇧");
  EXPECT_FALSE(capOf(kShift).isSpecial);  // letter colours while shift is on
  view.setShift(false);
  EXPECT_TRUE(capOf(kShift).isSpecial);
  EXPECT_EQ(capOf(kLang).label, "A");
  EXPECT_EQ(capOf(kLang).hint, "한");
  EXPECT_EQ(capOf(kLang).labelFontSize, 20);
  EXPECT_EQ(capOf(kMode).labelFontSize, 16);
  EXPECT_EQ(capOf("ㅂ").labelFontSize, 22);

  view.setPage(Page::english);
  // The letter page is kept apart from the shown page: on the number page it decides what the mode
  // key offers to return to and which language the language key names.
  view.setLetterPage(Page::english);
  view.rebuild();
  view.setCapsLock(true);
  EXPECT_EQ(capOf("q").label, "Q");
  EXPECT_EQ(capOf(kShift).label, "⇪");
  EXPECT_FALSE(capOf(kShift).isSpecial);

  view.setCapsLock(false);
  view.setPage(Page::number);
  view.rebuild();
  EXPECT_EQ(capOf(kMode).label, "ABC");
  EXPECT_EQ(capOf(kLang).label, "한");
  EXPECT_EQ(capOf(kSym).label, "#+=");
  view.setShift(true);
  EXPECT_EQ(capOf("1").label, "1");
  view.setLetterPage(Page::hangul);
  view.refreshLabels();
  EXPECT_EQ(capOf(kMode).label, "가");
  EXPECT_EQ(capOf(kLang).label, "A");
}

TEST_F(ViewTest, DecorationsNeedTheirPictures) {
  const auto capOf = [&](const std::string& id) { return view.caps()[*view.indexOf(id)]; };
  // No pictures at all: no mascot, no return picture.
  view.applyTheme(KBTheme::find("coral", CapShape::jelly));
  EXPECT_FALSE(capOf(kSpace).icon);
  EXPECT_EQ(capOf(kSpace).iconScale, 0.72);
  EXPECT_TRUE(capOf(kSpace).iconRight);
  EXPECT_EQ(capOf(kReturn).label, "⏎");
  EXPECT_FALSE(capOf("ㅂ").sticker);

  for (const char* name :
       {"space_logo", "enter_chestnut", "sticker_chestnut", "sprinkle_maple_1", "sprinkle_maple_2"}) {
    // Adding a picture changes no cap by itself; the theme is applied again afterwards so that the
    // names are looked up anew.
    resources.add(name);
  }
  view.applyTheme(KBTheme::find("coral", CapShape::jelly));
  EXPECT_EQ(capOf(kSpace).icon, "space_logo");
  EXPECT_EQ(capOf(kReturn).label, "");
  EXPECT_EQ(capOf(kReturn).icon, "enter_chestnut");
  EXPECT_EQ(capOf("ㅂ").sticker, "sticker_chestnut");
  EXPECT_EQ(capOf("ㅂ").stickerPos, (Point{0.08, 0.12}));
  EXPECT_FALSE(capOf("ㅈ").sticker);
  EXPECT_EQ(capOf("ㄱ").sprinkle, "sprinkle_maple_1");
  EXPECT_FALSE(capOf("ㅈ").sprinkle);  // its picture, _0, is missing
  // A mascot picture made for the theme wins over the general logo and is drawn larger, 0.84
  // instead of 0.72.
  resources.add("mong_coral");
  view.applyTheme(KBTheme::find("coral", CapShape::jelly));
  EXPECT_EQ(capOf(kSpace).icon, "mong_coral");
  EXPECT_EQ(capOf(kSpace).iconScale, 0.84);

  view.setPage(Page::english);
  view.rebuild();
  for (size_t i = 0; i < view.keys().size(); ++i) {
    const std::string& id = view.keys()[i].id;
    // Sprinkles belong to the Korean letters only, and on the English page stickers stay on
    // function keys alone.
    EXPECT_FALSE(view.caps()[i].sprinkle) << id;
    if (view.caps()[i].sticker) {
      EXPECT_TRUE(id == kShift || id == kBack || id == kSpace) << id;
    }
  }
}

TEST_F(ViewTest, TheReturnKeyIsAnAccentKeyOnlyWithAnAccentColour) {
  // Applying a theme keeps the keys in place, so one index serves both themes.
  const size_t ret = *view.indexOf(kReturn);
  view.applyTheme(KBTheme::find("mint", CapShape::jelly));
  EXPECT_TRUE(view.caps()[ret].isAccent);
  view.applyTheme(KBTheme::find("mono", CapShape::jelly));
  EXPECT_FALSE(view.caps()[ret].isAccent);
}

}  // namespace
}  // namespace fumblo::testing
