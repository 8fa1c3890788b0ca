/*
 * Holds the fixed theme catalogue and answers lookups from it. Compact rows of colour numbers pass
 * through make(), which fills in what follows from the group, and all() keeps the result for the
 * life of the process. The group lists and find() hand out copies, so a caller can change a theme,
 * as find() does with the cap shape, without touching the catalogue. The order of the rows
 * matters, both for the default theme and for the menu.
 */
#include "theme/kb_theme.h"

#include "theme/theme_store.h"

namespace fumblo {
namespace {

constexpr Color hex(uint32_t rgb) { return Color::hex(rgb); }

DynamicColor dyn(uint32_t light, uint32_t dark) { return {hex(light), hex(dark)}; }

// The catalogue fills this by position, so reordering fields would silently recolour the themes.
// The first seven are required, and 0 there means black; only the last three can be absent.
struct Colours {
  uint32_t bg, key, special, pressKey, pressSpecial, text, specialText;
  std::optional<uint32_t> side, sideSpecial, accent;
};

// Also filled by position: three picture names, the sprinkle, then the shadow colour. Themes that
// pass none of this get an empty set from the default argument of make().
struct Pictures {
  std::optional<std::string> bgImage, enterIcon, sticker, sprinkle;
  std::optional<uint32_t> shadowColor;
};

// A given number becomes the same colour in light and dark; an absent one stays absent, so that
// black and "no colour" remain distinct.
std::optional<DynamicColor> optionalColor(std::optional<uint32_t> rgb) {
  if (!rgb) return std::nullopt;
  return DynamicColor(hex(*rgb));
}

// The group decides depth and cap: "retro" gives depth 0 and the sa cap, anything else depth 4 and
// jelly. The mint row, for example, gets depth 4, radius 10 and jelly. The initialisers must stay
// in the order in which KBTheme declares its fields, or this does not compile.
KBTheme make(std::string id, std::string name, std::optional<std::string> shortName, std::string group, double radius,
             bool gloss, const Colours& c, const Pictures& p = {}) {
  const bool retro = group == "retro";
  KBTheme t{
      .id = std::move(id),
      .name = std::move(name),
      .bg = hex(c.bg),
      .key = hex(c.key),
      .special = hex(c.special),
      .pressKey = hex(c.pressKey),
      .pressSpecial = hex(c.pressSpecial),
      .text = hex(c.text),
      .specialText = hex(c.specialText),
      .side = optionalColor(c.side),
      .sideSpecial = optionalColor(c.sideSpecial),
      .rim = std::nullopt,
      .accent = optionalColor(c.accent),
      .depth = retro ? 0.0 : 4.0,
      .radius = radius,
      .shadow = false,
      .bgImage = p.bgImage,
      .enterIcon = p.enterIcon,
      .sticker = p.sticker,
      .gloss = gloss,
      .shadowColor = optionalColor(p.shadowColor),
      .shortName = std::move(shortName),
      .spaceIcon = std::nullopt,
      .sprinkle = p.sprinkle,
      .jelly = true,
      .cap = retro ? CapShape::sa : CapShape::jelly,
      .group = std::move(group),
  };
  return t;
}

// The seven zeros handed to make() are all replaced below by light and dark pairs, as are the two
// side colours. Of the colours passed in, only the accent remains, and it is the same in both
// appearances.
KBTheme makeStandard() {
  KBTheme t = make("default", "크림", std::nullopt, "color", 10, false,
                   {0, 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt, 0xFF8A6C});
  // The only theme that follows the light or dark appearance.
  t.bg = dyn(0xF6E8DA, 0x1A1A1E);
  t.key = dyn(0xFFFAF2, 0x5C5C64);
  t.special = dyn(0xFFCCB6, 0x3E3E46);
  t.pressKey = dyn(0xF4EADC, 0x484850);
  t.pressSpecial = dyn(0xF6B8A0, 0x54545C);
  t.text = dyn(0x704E3C, 0xFFFFFF);
  t.specialText = dyn(0x9C4832, 0xFFFFFF);
  t.side = dyn(0xE2CAB4, 0x34343A);
  t.sideSpecial = dyn(0xE4987C, 0x24242A);
  return t;
}

// Must not call KBTheme::all() or standard(): it runs while the static in all() is being
// initialised, and entering that again is undefined behaviour.
std::vector<KBTheme> makeCatalogue() {
  const auto none = std::nullopt;
  const Pictures autumnCoral{"bg_coral", "enter_chestnut", "sticker_chestnut", "sprinkle_maple_", 0xC8503C};
  const Pictures autumnYellow{"bg_yellow", "enter_chestnut", "sticker_chestnut", "sprinkle_ginkgo_", 0xC88C1E};
  const Pictures winter{"bg_winter", "enter_snowman", "sticker_snow", none, none};
  const Pictures christmas{"bg_red", "enter_snowman_red", "sticker_holly", none, none};
  // The default theme has to stay first, because standard() returns the front element. The rows of
  // a group appear in the menu in this order, five to a line. Both groups have ten, which fills
  // the menu's two lines; an eleventh would start a third line at 4 above the panel's bottom edge.
  return {
      makeStandard(),
      make("oled", "블랙", none, "color", 10, false,
           {0x000000, 0x28282E, 0x1A1A1E, 0x3E3E44, 0x2E2E34, 0xE2E2DE, 0xA0A09C, 0x121216, 0x0A0A0C, none}),
      make("mint", "민트 소다", none, "color", 10, false,
           {0x84DECE, 0xECFCF8, 0x5AC8BA, 0xD4F0EA, 0x4AB8AA, 0x1E605C, 0xFFFFFF, none, none, 0x2CAABE}),
      make("peach", "피치", none, "color", 12, false,
           {0xFFD6CC, 0xFFB0A0, 0xFF8C82, 0xFA9686, 0xEC746A, 0x96322E, 0xFFFFFF, none, none, 0xFF6E6E}),
      make("lime", "라임", none, "color", 10, false,
           {0xD6ECBE, 0xF9FCF1, 0xB0DC6E, 0xE8F2DA, 0x9CCC5A, 0x3C5A28, 0x284618, 0xC4D6A8, 0x74A638, 0x6EAC34}),
      make("lavender", "라벤더", none, "color", 12, false,
           {0xE8E0F8, 0xF2EBFD, 0xC6B4F0, 0xE2D8F6, 0xB4A0E6, 0x645096, 0xFFFFFF, none, none, 0xA082E8}),
      make("coral", "가을 코랄", none, "color", 11, true,
           {0xFAA082, 0xFFFBF7, 0xEE6850, 0xFFEAE0, 0xD65842, 0xC44034, 0xFFFFFF, none, none, 0xDA3434}, autumnCoral),
      make("yellow", "가을 옐로우", none, "color", 11, true,
           {0xFCCC50, 0xFFFDF4, 0xF6A628, 0xFFF0C8, 0xE2921E, 0xAA6414, 0xFFFFFF, none, none, 0xE85C28}, autumnYellow),
      make("sky", "하늘", none, "color", 10, false,
           {0xC8E2FC, 0xFFFFFF, 0x78B4F4, 0xE8F2FC, 0x64A4E8, 0x3C6EAA, 0xFFFFFF, none, none, 0xFF80AA}),
      make("cocoa", "코코아", none, "color", 10, false,
           {0xE8D6C4, 0xFFF9F0, 0xB08060, 0xF4EADC, 0x9C6E50, 0x6E4832, 0xFFFFFF, none, none, 0x966040}),
      make("cherry", "체리 & 크림", "체리", "retro", 6, false,
           {0xD62C48, 0xFFF2E4, 0xFF5A6E, 0xF0E0D0, 0xEC485E, 0xAA283C, 0xFFFFFF, none, none, 0xFFC45A}),
      make("milk", "딸기 우유", none, "retro", 6, false,
           {0xFFCEDC, 0xFFFFFF, 0xFF749C, 0xF6ECF0, 0xF0608A, 0xC8466E, 0xFFFFFF, none, none, 0xFF487C}),
      make("royal", "로열 블루 & 골드", "로열 블루", "retro", 6, false,
           {0x2E54B0, 0x507CDC, 0xFFCC40, 0x426AC4, 0xECB82C, 0xFFFFFF, 0x5A3C0A, none, none, 0xFFCC40}),
      make("winter", "눈사람", none, "retro", 6, false,
           {0xAAC8F0, 0xFCFEFF, 0x96BEF0, 0xE2EEFC, 0x82ACE4, 0x3C64AA, 0xFFFFFF, none, none, 0x6EA0E8}, winter),
      make("red", "크리스마스", none, "retro", 6, false,
           {0x961420, 0xFFF8EE, 0xD6343A, 0xF0E2D6, 0xBE2830, 0x287846, 0xFFFFFF, none, none, 0x228246}, christmas),
      make("holly", "홀리 그린", "홀리", "retro", 6, false,
           {0x1E6E46, 0xFFFAF0, 0xDC3238, 0xF0E8DA, 0xC42830, 0x1E643C, 0xFFFFFF, none, none, 0xDC3238}),
      make("choco", "핫초코", none, "retro", 6, false,
           {0x6E4632, 0xFFF8EC, 0xAA6E50, 0xF0E4D4, 0x965E42, 0x6E4632, 0xFFFFFF, none, none, 0xF096AA}),
      make("aurora", "오로라", none, "retro", 6, false,
           {0x282C64, 0xD6F0FA, 0x8C6EE6, 0xBEDEEE, 0x785CD2, 0x324682, 0xFFFFFF, none, none, 0x46CEAA}),
      make("ginger", "진저브레드", "진저", "retro", 6, false,
           {0xC47846, 0xFFFAF4, 0xA05A32, 0xF0E6DA, 0x8C4C28, 0x96552D, 0xFFFFFF, none, none, 0xDC3C3C}),
      make("mono", "기본 블랙", none, "retro", 6, false,
           {0x1E1E22, 0x46464C, 0x303034, 0x606066, 0x46464C, 0xF6F6F2, 0xF6F6F2, none, none, none}),
  };
}

// Keeps the catalogue order and compares the group exactly, so a theme with a mistyped group would
// appear in neither tab.
std::vector<KBTheme> inGroup(const std::string& group) {
  std::vector<KBTheme> out;
  for (const KBTheme& t : KBTheme::all()) {
    if (t.group == group) out.push_back(t);
  }
  return out;
}

}  // namespace

const std::vector<KBTheme>& KBTheme::all() {
  // Built on the first call and never changed, so references to its elements stay valid.
  static const std::vector<KBTheme> catalogue = makeCatalogue();
  return catalogue;
}

const KBTheme& KBTheme::standard() { return all().front(); }

std::vector<KBTheme> KBTheme::colors() { return inGroup("color"); }

std::vector<KBTheme> KBTheme::retro() { return inGroup("retro"); }

// The sa shape is left out, so the menu does not list it as a choice; make() gives it to retro
// themes. The menu also takes the name on its cap button from here.
const std::vector<std::pair<CapShape, std::string>>& KBTheme::caps() {
  static const std::vector<std::pair<CapShape, std::string>> shapes{{CapShape::jelly, "젤리"},
                                                                    {CapShape::round, "동글 타자기"},
                                                                    {CapShape::clear, "투명 젤리"},
                                                                    {CapShape::clay, "클레이"}};
  return shapes;
}

// Starts from a copy of the default, which stays in place when no id matches. With the clay cap,
// "mint" comes back with clay and "cherry" keeps sa, while an unknown id gives the default theme
// with clay, since that one is in the colour group as well.
KBTheme KBTheme::find(const std::string& id, CapShape cap) {
  KBTheme theme = standard();
  for (const KBTheme& t : all()) {
    if (t.id == id) {
      theme = t;
      break;
    }
  }
  if (theme.group == "color") theme.cap = cap;
  return theme;
}

// Asks the store on each call, so a cap shape saved in between is picked up.
KBTheme KBTheme::find(const std::string& id, const ThemeStore& store) { return find(id, store.capId()); }

}  // namespace fumblo
