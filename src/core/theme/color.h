#pragma once

#include <cstdint>

namespace fumblo {

enum class Appearance { light, dark };

// An sRGB colour with components in 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  bool operator==(const Color&) const = default;
};

// A colour that may follow the appearance of the view drawing it: the light
// colour for a light (or unspecified) appearance, the dark one for dark.
struct DynamicColor {
  Color light;
  Color dark;

  constexpr DynamicColor(Color fixed) : light(fixed), dark(fixed) {}  // NOLINT: fixed colours convert
  constexpr DynamicColor(Color lightColor, Color darkColor) : light(lightColor), dark(darkColor) {}

  constexpr Color resolve(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
  constexpr bool isDynamic() const { return !(light == dark); }
  bool operator==(const DynamicColor&) const = default;
};

}  // namespace fumblo
