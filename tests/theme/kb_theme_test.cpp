/*
 * Pins the built-in theme catalogue and the way KBTheme::find() turns an id and a cap shape into a
 * theme. The catalogue is read as a whole or by group, and a found theme may carry another cap
 * than its catalogue entry. Some checks go by position, so moving a theme in the table breaks them
 * even if its values stay the same.
 */
#include "theme/kb_theme.h"

#include <gtest/gtest.h>

#include <set>

namespace fumblo {
namespace {

TEST(KBThemeCatalogue, HasTwentyThemesInTwoGroups) {
  ASSERT_EQ(KBTheme::all().size(), 20u);
  EXPECT_EQ(KBTheme::all().front(), KBTheme::standard());
  const auto colors = KBTheme::colors();
  const auto retro = KBTheme::retro();
  ASSERT_EQ(colors.size(), 10u);
  ASSERT_EQ(retro.size(), 10u);
  EXPECT_EQ(colors.front().id, "default");
  EXPECT_EQ(colors.back().id, "cocoa");
  EXPECT_EQ(retro.front().id, "cherry");
  EXPECT_EQ(retro.back().id, "mono");
  // A set drops repeats, so 20 ids from 20 themes prove that no two themes share one.
  std::set<std::string> ids;
  for (const KBTheme& t : KBTheme::all()) {
    ids.insert(t.id);
    EXPECT_TRUE(t.jelly && !t.shadow && !t.rim && !t.spaceIcon) << t.id;
    // The group decides both cap and depth: retro themes are sa with depth 0, the others jelly
    // with depth 4.
    EXPECT_EQ(t.cap, t.group == "retro" ? CapShape::sa : CapShape::jelly) << t.id;
    EXPECT_EQ(t.depth, t.group == "retro" ? 0 : 4) << t.id;
  }
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(KBTheme::caps().size(), 4u);
  EXPECT_EQ(KBTheme::caps()[1], (std::pair<CapShape, std::string>{CapShape::round, "동글 타자기"}));
}

TEST(KBThemeCatalogue, SpotChecksOfTheTable) {
  const KBTheme lime = KBTheme::find("lime", CapShape::jelly);
  EXPECT_EQ(lime.side->light, Color::hex(0xC4D6A8));
  EXPECT_EQ(lime.specialText.light, Color::hex(0x284618));
  const KBTheme coral = KBTheme::find("coral", CapShape::jelly);
  EXPECT_EQ(coral.radius, 11);
  EXPECT_TRUE(coral.gloss);
  EXPECT_EQ(coral.sprinkle, "sprinkle_maple_");
  EXPECT_EQ(coral.shadowColor->light, Color::hex(0xC8503C));
  const KBTheme royal = KBTheme::find("royal", CapShape::jelly);
  // The menu shows a shorter text than the full name: here " & 골드" is left out.
  EXPECT_EQ(royal.menuName(), "로열 블루");
  EXPECT_EQ(royal.name, "로열 블루 & 골드");
  // The accent is optional and mono has none, so code must test it before reaching into it.
  EXPECT_EQ(KBTheme::find("mono", CapShape::jelly).accent, std::nullopt);
  EXPECT_EQ(KBTheme::find("red", CapShape::jelly).enterIcon, "enter_snowman_red");
}

TEST(KBThemeFind, ColourThemesTakeTheChosenCap) {
  const KBTheme mint = KBTheme::find("mint", CapShape::clay);
  EXPECT_EQ(mint.cap, CapShape::clay);
  // Index 2 is mint's place in the catalogue. Changing the cap of a copy must give the found
  // theme, so find() may alter nothing else that the comparison covers.
  KBTheme expected = KBTheme::all()[2];
  expected.cap = CapShape::clay;
  EXPECT_EQ(mint, expected);
  // Royal is a retro theme, so it keeps sa although clay was asked for.
  EXPECT_EQ(KBTheme::find("royal", CapShape::clay).cap, CapShape::sa);
  EXPECT_EQ(KBTheme::find("nope", CapShape::round).id, "default");
  // An unknown id falls back to the default, which is a colour theme and so still takes the chosen
  // cap.
  EXPECT_EQ(KBTheme::find("nope", CapShape::round).cap, CapShape::round);
  EXPECT_EQ(KBTheme::find("Mint", CapShape::jelly).id, "default");
  EXPECT_EQ(KBTheme::find("", CapShape::jelly).id, "default");
  EXPECT_EQ(KBTheme::all()[2].cap, CapShape::jelly);  // the catalogue is untouched
}

TEST(KBThemeColours, OnlyTheDefaultFollowsTheAppearance) {
  const KBTheme& standard = KBTheme::standard();
  EXPECT_EQ(standard.bg.resolve(Appearance::dark), Color::hex(0x1A1A1E));
  EXPECT_EQ(standard.text.resolve(Appearance::dark), Color::white());
  EXPECT_EQ(standard.bg.resolve(Appearance::light), Color::hex(0xF6E8DA));
  EXPECT_EQ(standard.accent->resolve(Appearance::dark), Color::hex(0xFF8A6C));
  // Starts at 1 because entry 0 is the standard theme, whose colours do change with the
  // appearance.
  for (size_t i = 1; i < KBTheme::all().size(); ++i) {
    const KBTheme& t = KBTheme::all()[i];
    EXPECT_FALSE(t.bg.isDynamic() || t.key.isDynamic() || t.text.isDynamic()) << t.id;
  }
}

}  // namespace
}  // namespace fumblo
