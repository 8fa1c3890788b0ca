#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "surface/cap_look.h"
#include "surface/geometry.h"
#include "theme/kb_theme.h"
#include "theme/theme_store.h"

namespace fumblo {

// One theme chip: frames in panel coordinates.
struct MenuChip {
  std::string id;
  Rect box;
  Rect picture;  // inside the box, in box coordinates
  std::string preview;
  bool previewExists = false;
  Rect name;
  std::string nameText;
  double borderWidth = 0;
  Color borderColor;
  bool operator==(const MenuChip&) const = default;
};

struct MenuButton {
  Rect frame;  // panel coordinates
  std::string text;
  Color background;
  Color textColor;
  bool visible = true;
  double borderWidth = 0;
  bool operator==(const MenuButton&) const = default;
};

// The theme menu over the keyboard: a panel of theme chips in two tabs, a
// cap-shape button and a status line that opens the report. It takes no
// touches; the keyboard view forwards positions to it.
class ThemeMenuView {
 public:
  // Items a position can fall on.
  static inline const std::string kReport = "REPORT";
  static inline const std::string kTabColor = "TAB:color";
  static inline const std::string kTabRetro = "TAB:retro";
  static inline const std::string kCap = "CAP";

  // Fixed look.
  static constexpr Color kPanel{250 / 255.0, 250 / 255.0, 252 / 255.0, 1};
  static constexpr Color kHot = Color::hex(0xFF785A);
  static constexpr Color kCurrent = Color::hex(0x34C759);

  ThemeMenuView(const ThemeStore& store, const Resources& resources) : store_(store), resources_(resources) {}

  // Opens the menu over a view of the given size, anchored to the space bar.
  void show(const std::string& current, const std::string& tab, const Rect& above, const std::string& status,
            Size view);
  void close() { onScreen_ = false; }
  bool onScreen() const { return onScreen_; }

  void layoutAll();
  void refresh();
  // The item under a point in the menu's (the keyboard view's) coordinates.
  std::optional<std::string> item(Point p) const;

  void setHot(std::optional<std::string> hot) {
    hot_ = std::move(hot);
    refresh();
  }
  void setTab(const std::string& tab) { tab_ = tab; }
  void setCurrent(const std::string& current) { current_ = current; }

  const std::optional<std::string>& hot() const { return hot_; }
  const std::string& current() const { return current_; }
  const std::string& tab() const { return tab_; }

  // What a painter draws.
  Rect bounds() const { return {0, 0, view_.width, view_.height}; }
  Color dimColor() const { return withAlpha(Color::black(), 0.35); }
  Rect panel() const { return panel_; }
  double panelRadius() const { return 16; }
  Shadow panelShadow() const { return Shadow{Color::black(), 0.25, 8, {0, 3}, std::nullopt}; }
  Rect tail() const { return tail_; }  // a square turned 45 degrees about its centre
  TextLook header() const;
  const MenuButton& status() const { return status_; }
  const MenuButton& tabColor() const { return tabColor_; }
  const MenuButton& tabRetro() const { return tabRetro_; }
  const MenuButton& capButton() const { return capBtn_; }
  const std::vector<MenuChip>& chips() const { return chips_; }

 private:
  void buildChips();

  const ThemeStore& store_;
  const Resources& resources_;
  bool onScreen_ = false;
  Size view_;
  std::string current_;
  std::optional<std::string> hot_;
  std::string tab_ = "color";
  std::string statusText_;
  Rect spaceRect_;
  Rect panel_;
  Rect tail_;
  MenuButton status_, tabColor_, tabRetro_, capBtn_;
  std::vector<MenuChip> chips_;
};

}  // namespace fumblo
