#pragma once

#include <optional>
#include <string>
#include <vector>

#include "surface/geometry.h"
#include "surface/key_cap.h"
#include "theme/color.h"
#include "theme/kb_theme.h"

namespace fumblo {

// A colour gradient in unit coordinates of the layer it fills.
struct Gradient {
  enum class Kind { axial, radial };
  Kind kind = Kind::axial;
  Point start{0.5, 0};
  Point end{0.5, 1};
  std::vector<Color> colors;
  bool operator==(const Gradient&) const = default;
};

struct Shadow {
  Color color = Color::black();
  double opacity = 0;
  double blur = 0;
  Point offset{0, 0};
  std::optional<Path> outline;  // none: the layer's own shape casts it
  bool operator==(const Shadow&) const = default;
};

// Where a text sits across its frame (it is always centred vertically).
enum class TextAlign { center, leading };

struct TextLook {
  Rect frame;
  std::string text;
  Color color;
  double fontSize = 0;
  double minScale = 1;  // the font may shrink to this fraction to fit the width
  bool visible = true;
  TextAlign align = TextAlign::center;
  bool emoji = false;  // drawn from the colour emoji font
  bool operator==(const TextLook&) const = default;
};

struct PictureLook {
  bool visible = false;
  Rect frame;
  std::string picture;
  bool operator==(const PictureLook&) const = default;
};

// Everything a painter draws for one key cap, all frames in the cap's own
// coordinates (origin at the key frame's top left). Drawn back to front:
// cap background with its shadow, body, face (colour, gradient, ring, drop,
// gloss, border, label, hint, icon), then sticker and sprinkle.
struct CapLook {
  Rect bounds;
  Color capBackground;  // the visible side of the cap (alpha 0 = none)
  double capRadius = 0;
  Shadow capShadow;

  bool bodyVisible = false;
  Rect bodyRect;
  double bodyRadius = 0;
  Gradient body;

  Rect faceRect;
  double faceRadius = 0;
  Color faceColor;
  double faceBorderWidth = 0;
  Color faceBorderColor;
  Shadow faceShadow;

  bool gradVisible = false;
  Gradient grad;

  bool ringVisible = false;
  Path ring;
  Color ringColor;
  double ringWidth = 1;

  bool dropVisible = false;
  Rect dropRect;
  double dropRadius = 0;
  Color dropColor;

  bool glossVisible = false;
  Rect glossRect;
  double glossRadius = 0;
  Color glossBackground;
  Gradient glossGrad;
  double glossGradRadius = 0;

  TextLook label;
  TextLook hint;
  PictureLook icon;
  PictureLook sticker;
  PictureLook sprinkle;

  bool operator==(const CapLook&) const = default;
};

// Colour mixing on resolved colours: a + (b - a) * t per channel, alpha 1.
Color mix(Color a, Color b, double t);
inline Color darker(Color c, double t) { return mix(c, Color::black(), t); }
inline Color lighter(Color c, double t) { return mix(c, Color::white(), t); }
inline Color withAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// The effective depth and corner radius of a cap shape.
double capDepth(const KBTheme& theme);
double capRadius(const KBTheme& theme);

// The complete look of a cap: a pure function of its state, the theme, the
// appearance and its size.
CapLook capLook(const KeyCap& cap, const KBTheme& theme, Appearance appearance, Size bounds);

}  // namespace fumblo
