/*
 * Computes the preview bubble for a pressed key from the key's frame, the theme and the
 * container's width. It first fixes the left and right edges, then the heights measured up from
 * the key's bottom, then picks an outline with a neck or a plain box. Colours and the label follow
 * from the same measures.
 */
#include "surface/key_popup.h"

#include <algorithm>

namespace fumblo {
namespace {

PathCommand move(double x, double y) { return {PathCommand::Kind::move, {{x, y}}}; }
PathCommand line(double x, double y) { return {PathCommand::Kind::line, {{x, y}}}; }
PathCommand quad(Point c, Point end) { return {PathCommand::Kind::quad, {c, end}}; }
PathCommand cubic(Point c1, Point c2, Point end) { return {PathCommand::Kind::cubic, {c1, c2, end}}; }

}  // namespace

PopupLook keyPopup(const Rect& key, const std::string& text, const KBTheme& theme, double containerWidth,
                   Appearance appearance, bool emoji) {
  const double x0 = key.minX(), x1 = key.maxX(), yb = key.maxY();
  const double kw = key.width, kh = key.height, r = theme.radius;

  // Overhang on both sides, kept 2 points inside the container (the right edge wins).
  const double t = std::max(0.24 * kw, 8.0);
  double u = x0 - t;
  // For a key from 3 to 36, u starts at -5, so s is 7 and the bubble spans 2 to 51. Shifting both
  // edges keeps its width.
  double s = u < 2 ? 2 - u : 0;
  double v = x1 + t + s;
  if (v > containerWidth - 2) {
    s = containerWidth - 2 - (x1 + t);
    v = x1 + t + s;
  }
  u += s;

  const double n = std::min(0.25 * kw, std::max(r, 4.0));
  // The bubble's full height, capped so that its top stays at least 2 points below the view's top.
  const double P = std::min(yb - 2, 2.25 * kh);
  const double A = std::min(0.56 * P, 1.12 * kh);
  const double T = yb - P;
  const double g = T + A;
  const double f = g + 0.3 * kh;
  const double m = (g + f) / 2;
  const double c = std::min(0.25 * (v - u), 10.0);

  PopupLook look;
  // At the designed size a top-row key ends at 55.75, so P is 53.75, under 1.6 * 47.75 = 76.4, and
  // the box is used.
  if (P < 1.6 * kh || yb - n < f) {
    look.outline = roundedRectPath(Rect{u, T, v - u, yb - T}, c);  // no room for a neck
  } else {
    // Runs up the left side, across the top and down the right. Control points at the middle
    // height m make each neck curve leave and arrive vertically, without a kink.
    look.outline = {
        move(x0, yb - n),
        line(x0, f),
        cubic({x0, m}, {u, m}, {u, g}),
        line(u, T + c),
        quad({u, T}, {u + c, T}),
        line(v - c, T),
        quad({v, T}, {v, T + c}),
        line(v, g),
        cubic({v, m}, {x1, m}, {x1, f}),
        line(x1, yb - n),
        quad({x1, yb}, {x1 - n, yb}),
        line(x0 + n, yb),
        quad({x0, yb}, {x0, yb - n}),
        {PathCommand::Kind::close, {}},
    };
  }
  look.fill = theme.key.resolve(appearance);
  if (theme.rim) {
    look.stroke = theme.rim->resolve(appearance);
    look.strokeWidth = 1;
  }
  look.shadow = Shadow{Color::black(), 0.3, 3, {0, 1.5}, std::nullopt};
  look.label = TextLook{{u + 2, T, v - u - 4, A}, text, theme.text.resolve(appearance), 0.78 * kh, 0.5, true};
  look.label.emoji = emoji;
  return look;
}

}  // namespace fumblo
