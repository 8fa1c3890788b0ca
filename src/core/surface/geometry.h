#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace fumblo {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle in points, origin at the top left, y growing downward.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double minX() const { return x; }
  double maxX() const { return x + width; }
  double minY() const { return y; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Grows the rectangle by dx on the left and right and dy above and below.
  Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
  Rect outsetBy(double dx, double dy) const { return insetBy(-dx, -dy); }
  Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
  bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Rect united(const Rect& o) const {
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(maxX(), o.maxX()) - l, std::max(maxY(), o.maxY()) - t};
  }
  bool operator==(const Rect&) const = default;
};

// An outline as drawing commands, in the coordinates of the view drawing it.
struct PathCommand {
  enum class Kind { move, line, quad, cubic, close, roundedRect };
  Kind kind;
  std::vector<Point> points;  // move/line: 1; quad: control, end; cubic: c1, c2, end
  Rect rect{};                // roundedRect only
  double radius = 0;          // roundedRect only
  bool operator==(const PathCommand&) const = default;
};

using Path = std::vector<PathCommand>;

// The smallest rectangle holding every point of a path.
inline Rect boundsOf(const Path& path) {
  bool any = false;
  Rect out;
  const auto add = [&](const Rect& r) {
    out = any ? out.united(r) : r;
    any = true;
  };
  for (const PathCommand& c : path) {
    if (c.kind == PathCommand::Kind::roundedRect) add(c.rect);
    for (const Point& p : c.points) add(Rect{p.x, p.y, 0, 0});
  }
  return out;
}

inline Path roundedRectPath(const Rect& rect, double radius) {
  return {PathCommand{PathCommand::Kind::roundedRect, {}, rect, radius}};
}

}  // namespace fumblo
