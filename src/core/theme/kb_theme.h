#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "theme/cap_shape.h"
#include "theme/color.h"

namespace fumblo {

class ThemeStore;

// A keyboard theme: every colour, the cap depth and radius, optional
// pictures and the key-cap shape. The catalogue is fixed and built once.
struct KBTheme {
  std::string id;
  std::string name;
  DynamicColor bg;
  DynamicColor key;
  DynamicColor special;
  DynamicColor pressKey;
  DynamicColor pressSpecial;
  DynamicColor text;
  DynamicColor specialText;
  std::optional<DynamicColor> side;
  std::optional<DynamicColor> sideSpecial;
  std::optional<DynamicColor> rim;
  std::optional<DynamicColor> accent;
  double depth = 0;
  double radius = 0;
  bool shadow = false;
  std::optional<std::string> bgImage;
  std::optional<std::string> enterIcon;
  std::optional<std::string> sticker;
  bool gloss = false;
  std::optional<DynamicColor> shadowColor;
  std::optional<std::string> shortName;  // "short" in the catalogue; name when absent
  std::optional<std::string> spaceIcon;
  std::optional<std::string> sprinkle;
  bool jelly = true;
  CapShape cap = CapShape::jelly;
  std::string group;

  const std::string& menuName() const { return shortName ? *shortName : name; }
  bool operator==(const KBTheme&) const = default;

  static const KBTheme& standard();
  static const std::vector<KBTheme>& all();
  static std::vector<KBTheme> colors();
  static std::vector<KBTheme> retro();
  // The cap shapes a user may choose, as (shape, name).
  static const std::vector<std::pair<CapShape, std::string>>& caps();

  // The theme to draw for a stored id: "default" for an unknown id; colour
  // themes take the given cap shape, retro themes keep their own.
  static KBTheme find(const std::string& id, CapShape cap);
  // The same with the cap shape the shared settings hold.
  static KBTheme find(const std::string& id, const ThemeStore& store);
};

}  // namespace fumblo
