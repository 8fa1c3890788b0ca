/*
 * Computes every colour, frame and radius of one key cap from its state, the theme and its size.
 * colour() runs first and settles the colours, visibility and shadows; place() then adds the
 * geometry and reads back the hint colour that colour() left in the look. In both, a plain base is
 * set first and jelly themes override it, with further changes for some cap shapes. A press
 * changes colours and gradients and shifts the face inside bounds that stay the same.
 */
#include "surface/cap_look.h"

#include <algorithm>

#include "surface/key_layout.h"

namespace fumblo {
namespace {

const Color kClear{0, 0, 0, 0};

bool isDarkBackground(Color bg) { return (bg.r + bg.g + bg.b) * 255.0 < 120; }

// Colours and visibility, before any geometry.
void colour(const KeyCap& cap, const KBTheme& theme, Appearance appearance, CapLook& look) {
  const auto resolve = [&](const DynamicColor& c) { return c.resolve(appearance); };
  // An accent cap in a theme without an accent colour falls back to the special or the plain look.
  const bool accent = cap.isAccent && theme.accent.has_value();
  const bool functionLike = cap.isSpecial || accent;

  // Base look.
  Color face;
  // The accent face has no pressed colour; a press shows in its position and, in jelly themes, its
  // gradient.
  if (accent) {
    face = resolve(*theme.accent);
  } else if (cap.isSpecial) {
    face = resolve(cap.isDown ? theme.pressSpecial : theme.special);
  } else {
    face = resolve(cap.isDown ? theme.pressKey : theme.key);
  }
  look.faceColor = face;
  // Only a theme with depth has a visible side. A missing side colour falls back to the unpressed
  // face colour, so the side doesn't change on a press.
  if (theme.depth > 0) {
    if (functionLike) {
      look.capBackground = resolve(theme.sideSpecial.value_or(theme.special));
    } else {
      look.capBackground = resolve(theme.side.value_or(theme.key));
    }
  } else {
    look.capBackground = kClear;
  }
  if (theme.rim) {
    look.faceBorderWidth = 1;
    look.faceBorderColor = resolve(*theme.rim);
  }
  // Starts with opacity 0, so a theme without a shadow casts none. A shadow colour also brings a
  // softer, lower shadow in place of the plain one.
  look.faceShadow = Shadow{Color::black(), 0, 0, {0, 1}, std::nullopt};
  if (theme.shadow) {
    if (theme.shadowColor) {
      look.faceShadow = Shadow{resolve(*theme.shadowColor), 0.45, 2.5, {0, 2.5}, std::nullopt};
    } else {
      look.faceShadow.opacity = 0.3;
    }
  }
  look.glossVisible = (theme.gloss || theme.jelly) && !cap.isDown;
  // Jelly caps get their gloss from glossGrad below, so the flat white layer is cleared to keep
  // the two from adding up.
  look.glossBackground = theme.jelly ? kClear : withAlpha(Color::white(), 0.35);
  look.dropVisible = false;
  look.ringVisible = false;
  look.bodyVisible = false;
  look.dropColor = withAlpha(Color::white(), 0.75);
  look.capShadow = Shadow{Color::black(), 0, 0, {0, 0}, std::nullopt};
  look.gradVisible = false;

  // From here on jelly replaces parts of the base look above, so this block has to stay after it.
  if (theme.jelly) {
    const Color base = face;
    const Color side = darker(base, functionLike ? 0.22 : 0.16);
    if (accent) {
      // An accent cap derives its side from the accent and ignores the theme's side colours, which
      // belong to other faces.
      look.capBackground = darker(base, 0.22);
    } else if (cap.isSpecial) {
      look.capBackground = theme.sideSpecial ? resolve(*theme.sideSpecial) : side;
    } else {
      look.capBackground = theme.side ? resolve(*theme.side) : side;
    }
    look.gradVisible = true;
    look.grad = Gradient{Gradient::Kind::axial, {0.5, 0}, {0.5, 1}, {lighter(base, cap.isDown ? 0.1 : 0.42), base}};
    // White gloss stands out more on a dark keyboard, so it is much fainter there.
    const double glossAlpha = isDarkBackground(resolve(theme.bg)) ? 0.16 : 0.6;
    look.glossGrad = Gradient{Gradient::Kind::axial,
                              {0.5, 0},
                              {0.5, 1},
                              {withAlpha(Color::white(), glossAlpha), withAlpha(Color::white(), 0)}};
    look.faceShadow.opacity = 0;
    // Takes its colour from the side chosen just above, so it must come after capBackground is
    // set. The cap casts the shadow here, and the face's own is turned off.
    look.capShadow = Shadow{darker(look.capBackground, 0.66), 0.4, 1.2, {0, 0}, std::nullopt};

    // Shapes not named below keep the jelly defaults set so far.
    const CapShape shape = theme.cap;
    if (shape == CapShape::round) {
      look.capBackground = darker(base, functionLike ? 0.26 : 0.18);
      look.grad =
          Gradient{Gradient::Kind::radial, {0.4, 0.35}, {1.05, 1.05}, {lighter(base, cap.isDown ? 0.15 : 0.5), base}};
      look.ringVisible = true;
      look.ringColor = withAlpha(darker(base, 0.12), 0.6);
      look.glossVisible = false;
      look.capShadow = Shadow{Color::black(), 0.18, 1, {0, 0}, std::nullopt};
    } else if (shape == CapShape::clear) {
      // See-through layers: both side and face let the background show, and a press makes the face
      // denser. The water drop stands in for the gloss and hides while pressed.
      look.capBackground = withAlpha(base, 0.35);
      look.faceColor = withAlpha(base, cap.isDown ? 0.75 : 0.55);
      look.grad = Gradient{Gradient::Kind::axial,
                           {0.5, 0},
                           {0.5, 1},
                           {withAlpha(lighter(base, 0.55), cap.isDown ? 0.86 : 0.75), withAlpha(base, 0)}};
      look.faceBorderWidth = 1.3;
      look.faceBorderColor = withAlpha(Color::white(), 0.85);
      look.glossVisible = false;
      look.dropVisible = !cap.isDown;
      look.capShadow.opacity = 0;
    } else if (shape == CapShape::sa) {
      // The body gradient draws the side of this shape, so the cap background is cleared. The face
      // runs from the base colour at its centre to lighter edges, the reverse of the round cap.
      look.capBackground = kClear;
      look.grad =
          Gradient{Gradient::Kind::radial, {0.5, 0.65}, {1.2, 1.35}, {base, lighter(base, cap.isDown ? 0.12 : 0.3)}};
      look.bodyVisible = true;
      look.body = Gradient{Gradient::Kind::axial, {0.5, 0}, {0.5, 1}, {darker(base, 0.03), darker(base, 0.14)}};
      look.glossVisible = false;
      look.capShadow = Shadow{Color::black(), cap.isDown ? 0.14 : 0.24, 1, {0, 0}, std::nullopt};
    } else if (shape == CapShape::clay) {
      look.capBackground = kClear;
      look.grad = Gradient{
          Gradient::Kind::axial, {0.5, 0}, {0.5, 1}, {lighter(base, cap.isDown ? 0.05 : 0.28), darker(base, 0.05)}};
      look.faceBorderWidth = 1.5;
      // Border and shadow both weaken on a press, so the cap looks pushed in although its face
      // doesn't move.
      look.faceBorderColor = withAlpha(Color::white(), cap.isDown ? 0.16 : 0.43);
      look.glossVisible = false;
      look.capShadow =
          Shadow{darker(base, 0.45), cap.isDown ? 0.3 : 0.38, cap.isDown ? 1.5 : 3.5, {0, 0}, std::nullopt};
    }
  }

  const Color labelColor = accent          ? withAlpha(Color::white(), 0.98)
                           : cap.isSpecial ? resolve(theme.specialText)
                                           : resolve(theme.text);
  // place() fills the label field by field and so keeps this colour.
  look.label.color = labelColor;
  look.hint.color = withAlpha(labelColor, 0.6);
}

// Geometry: where the face and every part sit in the cap's bounds.
void place(const KeyCap& cap, const KBTheme& theme, CapLook& look) {
  const double W = look.bounds.width;
  const double H = look.bounds.height;
  const bool sa = theme.jelly && theme.cap == CapShape::sa;
  const bool round = theme.jelly && theme.cap == CapShape::round;

  Rect face{0, 0, W, H};
  // The face gives up d at the bottom for the side to show, and a press slides it down over most
  // of that strip. With H 50 and a jelly depth of 4 it spans 0 to 46, and pressed 3 to 49.
  const double d = capDepth(theme);
  if (d > 0) {
    face.height -= d;
    if (cap.isDown) face.y += d * (theme.jelly ? 0.75 : 0.6);
  }
  // capDepth() is 0 for this shape, so the step above left the face at full size and it is set
  // anew here. With H 50 the face spans 2.5 to 43, and pressed 4.5 to 45; the body loses height
  // instead, so its bottom edge stays put.
  if (sa) {
    const double shift = cap.isDown ? 2 : 0;
    look.bodyRect = {0, shift, W, H - shift};
    look.bodyRadius = 7;
    face = {4, 2.5 + shift, W - 8, H - 9.5};
  }
  look.faceRect = face;
  // Half the shorter side makes a circle or a pill, whatever radius the theme asks for.
  const double r = round ? std::min(face.height, W) / 2 : capRadius(theme);
  look.faceRadius = r;
  look.capRadius = sa ? 7 : r;

  if (round) {
    // Inset and radius shrink by the same 2.5, which keeps the ring parallel to the face's edge;
    // the radius stops at 0 on tiny caps.
    look.ring = roundedRectPath(face.insetBy(2.5, 2.5), std::max(r - 2.5, 0.0));
  }
  if (theme.jelly) {
    // b lowers the shadow's outline and a narrows it at each side. Clay's -1 widens it instead, to
    // W + 2.
    double b = 1.6, a = 0.5;
    if (theme.cap == CapShape::clay) {
      b = cap.isDown ? 1 : 3.5;
      a = -1;
    } else if (theme.cap == CapShape::round) {
      b = 2;
      a = 1.5;
    } else if (theme.cap == CapShape::sa) {
      b = cap.isDown ? 1.5 : 3;
      a = 1;
    }
    look.capShadow.outline = roundedRectPath(Rect{a, b, W - 2 * a, H}, sa ? 7 : r);
  }

  const double fw = face.width, fh = face.height;
  if (theme.jelly && theme.cap == CapShape::clear) {
    // Centred at 22% across and 20% down the face. The width stops growing at 14, which a face
    // wider than 50 reaches.
    const double w = std::min(0.28 * fw, 14.0), h = 0.13 * fh;
    look.dropRect = {face.x + 0.22 * fw - w / 2, face.y + 0.2 * fh - h / 2, w, h};
    look.dropRadius = h / 2;
  }

  // A cap lower than designed (a short screen's keyboard) scales its texts
  // and pictures with its height.
  const double k = std::clamp(H / LayoutMetrics::designedRowHeight, 0.5, 1.0);
  look.label.frame = {face.x + 2, face.y, fw - 4, fh};
  look.label.text = cap.label;
  look.label.emoji = cap.emoji;
  look.label.fontSize = cap.labelFontSize * k;
  look.label.minScale = 0.5;
  // The hint is replaced as a whole, so the colour set by colour() is passed through by hand;
  // leaving it out would reset it.
  look.hint = TextLook{{face.x + 5 * k, face.y + 2 * k, 20 * k, 13 * k},
                       cap.hint,
                       look.hint.color,
                       10 * k,
                       1,
                       cap.hintVisible,
                       TextAlign::leading};

  if (cap.icon) {
    const double s = fh * cap.iconScale;
    // Measured from the face, so the icon moves with it on a press.
    const double x = cap.iconRight ? face.maxX() - KeyCap::mongPad - s : face.x + (fw - s) / 2;
    look.icon = PictureLook{true, {x, face.y + (fh - s) / 2, s, s}, *cap.icon};
  }

  look.glossRect = theme.jelly ? Rect{face.x + 0.12 * fw, face.y + fh * 0.06, 0.76 * fw, fh * 0.28}
                               : Rect{face.x + 0.12 * fw, face.y + fh * 0.08, 0.76 * fw, fh * 0.22};
  look.glossGradRadius = std::min(look.glossRect.height / 2, 0.6 * theme.radius);
  look.glossRadius = std::min(look.glossRect.height / 2, 0.7 * theme.radius);

  // Needs both a picture and a position. The position is a fraction of the whole cap and marks the
  // picture's centre, so the sticker stays in place while the face moves: x 0.5 on a cap 40 wide
  // at full scale starts at 12.5.
  if (cap.sticker && cap.stickerPos) {
    const double s = 15 * k;
    look.sticker =
        PictureLook{true, {cap.stickerPos->x * W - s / 2, cap.stickerPos->y * H - s / 2, s, s}, *cap.sticker};
  }
  if (cap.sprinkle && cap.sprinklePos) {
    const double s = 11 * k;
    look.sprinkle =
        PictureLook{true, {cap.sprinklePos->x * W - s / 2, cap.sprinklePos->y * H - s / 2, s, s}, *cap.sprinkle};
  }
}

}  // namespace

// t isn't clamped, and the inputs' own alpha is lost, so callers apply withAlpha() after mixing. A
// channel of 0.8 mixed with black at 0.25 gives 0.6.
Color mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Jelly ignores theme.depth and takes a depth per shape. Clay and sa return 0 because neither
// shows a side strip below the face.
double capDepth(const KBTheme& theme) {
  if (!theme.jelly) return theme.depth;
  if (theme.cap == CapShape::round) return 5;
  if (theme.cap == CapShape::clear) return 3;
  if (theme.cap == CapShape::clay || theme.cap == CapShape::sa) return 0;
  return 4;
}

// For sa this is the face's radius, while place() gives its cap and body 7. For round caps place()
// uses its own value instead.
double capRadius(const KBTheme& theme) {
  if (!theme.jelly) return theme.radius;
  if (theme.cap == CapShape::clear || theme.cap == CapShape::clay) return std::max(12.0, theme.radius);
  if (theme.cap == CapShape::sa) return 5;
  return std::max(9.0, theme.radius);
}

CapLook capLook(const KeyCap& cap, const KBTheme& theme, Appearance appearance, Size bounds) {
  CapLook look;
  look.bounds = {0, 0, bounds.width, bounds.height};
  colour(cap, theme, appearance, look);
  place(cap, theme, look);
  return look;
}

}  // namespace fumblo
