/*
 * Drives the theme menu with touches, from the hold that opens it to the tap that picks something.
 * A long hold on the mascot opens the panel, later touches are matched against its items, and
 * choices end up in the theme store, the view's theme and the menu's own labels. Item frames are
 * relative to the panel while touches are in view coordinates, so the helpers convert between
 * them. A touch outside the panel closes it.
 */
#include <gtest/gtest.h>

#include "surface/key_ids.h"
#include "view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class MenuTest : public ViewTest {
 protected:
  // An ASSERT in a helper only leaves the helper, so a test goes on even if the menu failed to
  // open.
  void openMenu() {
    const Rect space = frameOf(kSpace);
    down(7, {space.maxX() - 10, space.midY()});
    queue.advance(0.6);
    ASSERT_TRUE(view.menu().onScreen());
    up(7, {0, 0});  // lifted outside any item: nothing chosen, the menu stays
    ASSERT_TRUE(view.menu().onScreen());
  }
  Point at(const MenuButton& b) const {
    return {view.menu().panel().x + b.frame.midX(), view.menu().panel().y + b.frame.midY()};
  }
  void tapItem(Point p) {
    down(8, p);
    up(8, p);
  }
};

TEST_F(MenuTest, OpensOnTheCurrentThemesTab) {
  store.save("holly");
  view.applyTheme(KBTheme::find("holly", store));
  openMenu();
  EXPECT_EQ(view.menu().tab(), "retro");
  EXPECT_EQ(view.menu().chips().front().id, "cherry");
  EXPECT_EQ(view.menu().chips().front().preview, "kprev_cherry.jpg");
  // Retro themes have no choice of cap shape: the button is hidden, and their preview names carry
  // no shape, unlike kprev_default_jelly.jpg below.
  EXPECT_FALSE(view.menu().capButton().visible);
  EXPECT_EQ(view.menu().status().text, "📊 리포트 ›");
  tapItem(at(view.menu().tabColor()));
  EXPECT_EQ(view.menu().tab(), "color");
  EXPECT_TRUE(view.menu().capButton().visible);
  EXPECT_EQ(view.menu().capButton().text, "키캡: 젤리 ▾");
  EXPECT_EQ(view.menu().chips().front().preview, "kprev_default_jelly.jpg");
  EXPECT_TRUE(view.menu().onScreen());
}

TEST_F(MenuTest, TheCapButtonCyclesAndLeavesRetroThemes) {
  store.saveCap(CapShape::clay);
  openMenu();
  tapItem(at(view.menu().capButton()));
  EXPECT_EQ(store.capId(), CapShape::jelly);  // wraps around
  // Every suite gets the value together with a fresh stamp, so no older valid shape in another
  // suite can win.
  for (const auto& suite : store.suites()) {  // an id no shape has, as a newer version might store
    suite->set(ThemeStore::kCap, std::string("square"));
    suite->set(ThemeStore::kCap + ThemeStore::kStampSuffix, queue.now());
  }
  tapItem(at(view.menu().capButton()));
  EXPECT_EQ(store.capId(), CapShape::round);  // unknown counts as the first

  store.save("cherry");
  view.applyTheme(KBTheme::find("cherry", store));
  // setTab alone does not place the buttons; layoutAll has to run before the cap button's frame is
  // used for the tap.
  view.menu().setTab("color");
  view.menu().layoutAll();
  tapItem(at(view.menu().capButton()));
  // The shape moves on from round to clear, and since a retro theme cannot show it, the theme
  // falls back to default.
  EXPECT_EQ(store.capId(), CapShape::clear);
  EXPECT_EQ(view.theme().id, "default");
  EXPECT_EQ(view.theme().cap, CapShape::clear);
  EXPECT_EQ(view.menu().current(), "default");
  EXPECT_EQ(view.menu().chips().front().borderWidth, 2);  // outlined as current
  EXPECT_EQ(view.menu().chips().front().preview, "kprev_default_clear.jpg");
}

TEST_F(MenuTest, ATouchOutsideThePanelClosesItAndTypesNothing) {
  openMenu();
  down(9, {195, 230});  // below the panel, on the space bar
  // The press alone closes the menu. The same finger's release must then not count as a tap on the
  // space bar under it.
  EXPECT_FALSE(view.menu().onScreen());
  up(9, {195, 230});
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(MenuTest, TheStatusLineOpensTheReport) {
  int reports = 0;
  view.onReport = [&] { ++reports; };
  view.setMenuStatus("오늘 3번 고침");
  openMenu();
  EXPECT_EQ(view.menu().status().text, "📊 오늘 3번 고침 ›");
  // Pressing only highlights the line; the report opens on release, which also closes the menu.
  down(8, at(view.menu().status()));
  EXPECT_EQ(view.menu().hot(), ThemeMenuView::kReport);
  EXPECT_EQ(view.menu().status().borderWidth, 2);
  up(8, at(view.menu().status()));
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(view.menu().onScreen());
}

TEST_F(MenuTest, AShortKeyboardStillGetsA120PointPanel) {
  view.layoutSubviews({kDesignWidth, 150});
  openMenu();
  EXPECT_EQ(view.menu().panel().height, 120);
  EXPECT_EQ(view.menu().chips().size(), 10u);
  // Items are found anywhere in their enlarged frames.
  const MenuChip& chip = view.menu().chips()[6];
  const Rect panel = view.menu().panel();
  // Two points right of the name is outside its own frame but still finds the chip, while the
  // panel's bottom left corner finds nothing.
  EXPECT_EQ(view.menu().item({panel.x + chip.name.maxX() + 2, panel.y + chip.name.midY()}), chip.id);
  EXPECT_FALSE(view.menu().item({panel.x + 2, panel.maxY() - 1}));
}

}  // namespace
}  // namespace fumblo::testing
