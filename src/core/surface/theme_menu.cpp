/*
 * Turns a tab name, the space bar's frame and the view size into frames, texts and borders ready
 * to paint, and maps a point back to the item there. show() stores its input before layoutAll()
 * rebuilds and places the chips; layoutAll() ends in refresh(), which sets borders alone. setTab()
 * and setCurrent() only store, so layoutAll() or refresh() has to follow before the change shows.
 */
#include "surface/theme_menu.h"

#include <algorithm>

namespace fumblo {
namespace {

constexpr Color rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

}  // namespace

void ThemeMenuView::show(const std::string& current, const std::string& tab, const Rect& above,
                         const std::string& status, Size view) {
  current_ = current;
  tab_ = tab;
  spaceRect_ = above;
  view_ = view;
  statusText_ = "📊 " + (status.empty() ? std::string("리포트") : status) + " ›";
  hot_.reset();
  onScreen_ = true;
  layoutAll();
}

void ThemeMenuView::buildChips() {
  chips_.clear();
  const auto themes = tab_ == "retro" ? KBTheme::retro() : KBTheme::colors();
  const std::string& cap = capShapeId(store_.capId());
  for (const KBTheme& theme : themes) {
    MenuChip chip;
    chip.id = theme.id;
    // Colour previews depend on the cap shape, as in "kprev_mint_jelly.jpg"; other themes have one
    // picture, as in "kprev_cherry.jpg".
    chip.preview = theme.group == "color" ? "kprev_" + theme.id + "_" + cap + ".jpg" : "kprev_" + theme.id + ".jpg";
    chip.previewExists = resources_.hasPicture(chip.preview);
    chip.nameText = theme.menuName();
    chips_.push_back(std::move(chip));
  }
}

void ThemeMenuView::layoutAll() {
  buildChips();
  const double W = view_.width;
  // A space bar at y 200 gives height 188 and a bottom edge at 194, where the tail is centred.
  // Height never drops below 120.
  panel_ = {8, 6, W - 16, std::max(spaceRect_.minY() - 12, 120.0)};
  const double P = panel_.width, Q = panel_.height;
  tail_ = {spaceRect_.midX() - 7, panel_.maxY() - 7, 14, 14};

  status_ = MenuButton{{0.36 * P, 5, 0.64 * P - 10, 22}, statusText_, rgb(228, 242, 222), rgb(46, 90, 40)};
  const bool colorTab = tab_ != "retro";
  const MenuButton on{{}, "", rgb(255, 160, 132), Color::white()};
  const MenuButton off{{}, "", rgb(238, 234, 230), Color{0.35, 0.35, 0.35, 1}};
  tabColor_ = colorTab ? on : off;
  tabColor_.frame = {10, 32, 54, 22};
  tabColor_.text = "컬러";
  tabRetro_ = colorTab ? off : on;
  tabRetro_.frame = {tabColor_.frame.maxX() + 6, 32, 82, 22};
  tabRetro_.text = "겨울 레트로";

  std::string capName = "젤리";
  const CapShape cap = store_.capId();
  for (const auto& [shape, name] : KBTheme::caps()) {
    if (shape == cap) capName = name;
  }
  capBtn_ = MenuButton{
      {P - 122, 32, 112, 22}, "키캡: " + capName + " ▾", rgb(255, 238, 228), rgb(196, 90, 64), tab_ == "color"};

  // Two rows of five: with P = 344, F is 60, columns start at 8, 74, 140, 206 and 272, and the
  // last box ends 8 short of the panel edge. C - 17 keeps room for the name under the picture.
  const double C = (Q - 64) / 2;
  const double F = (P - 44) / 5;
  const double V = std::min(C - 17, 0.6 * F);
  for (size_t i = 0; i < chips_.size(); ++i) {
    const double row = static_cast<double>(i / 5), column = static_cast<double>(i % 5);
    const double y0 = 60 + C * row;
    const double x = (F + 6) * column + 8;
    chips_[i].box = {x, y0 - 2, F + 4, V + 4};
    chips_[i].picture = {2, 2, F, V};
    chips_[i].name = {x, y0 + V + 3, F + 4, 14};
  }
  refresh();
}

void ThemeMenuView::refresh() {
  status_.borderWidth = hot_ == kReport ? 2 : 0;
  capBtn_.borderWidth = hot_ == kCap ? 2 : 0;
  for (MenuChip& chip : chips_) {
    // Hot is tested first, so a chip that is both hot and current gets the hot border.
    if (hot_ == chip.id) {
      chip.borderWidth = 2.5;
      chip.borderColor = kHot;
    } else if (chip.id == current_) {
      chip.borderWidth = 2;
      chip.borderColor = kCurrent;
    } else {
      chip.borderWidth = 0;
    }
  }
}

// The first match wins. Neighbouring chip boxes lie 2 apart and grow by 3 on each side, so in
// their overlap the left chip is returned.
std::optional<std::string> ThemeMenuView::item(Point p) const {
  const Point q{p.x - panel_.x, p.y - panel_.y};
  if (status_.frame.outsetBy(4, 4).contains(q)) return kReport;
  if (tabColor_.frame.outsetBy(3, 3).contains(q)) return kTabColor;
  if (tabRetro_.frame.outsetBy(3, 3).contains(q)) return kTabRetro;
  if (capBtn_.visible && capBtn_.frame.outsetBy(3, 3).contains(q)) return kCap;
  for (const MenuChip& chip : chips_) {
    if (chip.box.united(chip.name).outsetBy(3, 3).contains(q)) return chip.id;
  }
  return std::nullopt;
}

TextLook ThemeMenuView::header() const {
  return TextLook{{12, 6, panel_.width - 20, 22}, "테마 바꾸기", rgb(30, 32, 40), 16, 1, true, TextAlign::leading};
}

}  // namespace fumblo
