#include "paint/surface_painter.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "paint/shadow_blur.h"
#include "theme/theme_font.h"

namespace fumblo {
namespace {

QRectF toQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Blurred shadow pictures are the same for every key of a shape: keep them,
// keyed by the shape's points relative to the area in quarter pixels (a
// mirrored popup at the other edge has the same bounds but other points).
QImage blurredShape(const QPainterPath& shape, const QRectF& area, double scale, const QColor& color, double blur) {
  static std::mutex lock;
  static std::map<std::vector<int>, QImage> cache;
  const auto quarters = [scale](double points) { return static_cast<int>(std::lround(points * scale * 4)); };
  std::vector<int> key{static_cast<int>(color.rgba()), quarters(blur), quarters(area.width()), quarters(area.height()),
                       static_cast<int>(std::lround(scale * 1000))};
  key.reserve(key.size() + 3 * shape.elementCount());
  for (int i = 0; i < shape.elementCount(); ++i) {
    const QPainterPath::Element e = shape.elementAt(i);
    key.insert(key.end(), {static_cast<int>(e.type), quarters(e.x - area.x()), quarters(e.y - area.y())});
  }
  std::lock_guard<std::mutex> guard(lock);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  QImage image(static_cast<int>(std::ceil(area.width() * scale)), static_cast<int>(std::ceil(area.height() * scale)),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter ip(&image);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.scale(scale, scale);
    ip.translate(-area.topLeft());
    ip.fillPath(shape, color);
  }
  blurShadow(image, color, static_cast<int>(std::round(blur * scale / 2)));
  if (cache.size() > 256) cache.clear();
  cache.emplace(key, image);
  return image;
}

QBrush gradientBrush(const Gradient& g, const QRectF& box) {
  const QPointF start(box.x() + g.start.x * box.width(), box.y() + g.start.y * box.height());
  const QPointF end(box.x() + g.end.x * box.width(), box.y() + g.end.y * box.height());
  QGradientStops stops;
  for (size_t i = 0; i < g.colors.size(); ++i) {
    stops.append({g.colors.size() > 1 ? static_cast<qreal>(i) / (g.colors.size() - 1) : 0, toQColor(g.colors[i])});
  }
  if (g.kind == Gradient::Kind::axial) {
    QLinearGradient linear(start, end);
    linear.setStops(stops);
    return QBrush(linear);
  }
  // Radial: centred at start, reaching end; elliptical in the box's aspect.
  const double rx = std::abs(end.x() - start.x()), ry = std::abs(end.y() - start.y());
  const double r = std::max(rx, 1e-3);
  QRadialGradient radial(QPointF(0, 0), r);
  radial.setStops(stops);
  QBrush brush(radial);
  QTransform t;
  t.translate(start.x(), start.y());
  t.scale(1, ry > 0 ? ry / r : 1);
  brush.setTransform(t);
  return brush;
}

Qt::Alignment alignmentOf(const TextLook& text) {
  return (text.align == TextAlign::leading ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

// The painter's points-to-device-pixels scale (the window's scale and the
// device pixel ratio together).
double deviceScale(const QPainter& p) {
  const QTransform t = p.deviceTransform();
  return std::max(1e-6, std::hypot(t.m11(), t.m12()));
}

// Whether the painter only scales (evenly) and moves: then images made at
// the device's size can be copied pixel for pixel.
bool copiesPixels(const QPainter& p) {
  const QTransform t = p.deviceTransform();
  return !t.isRotating() && t.type() != QTransform::TxProject && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9;
}

// Where a point (in points) lands on the device: the whole pixel it falls
// in, and its offset inside that pixel in quarters, which images made for
// it take into account so that their edges land where drawing would put them.
struct DeviceSpot {
  QPoint pixel;
  QPointF phase;
};

DeviceSpot deviceSpot(const QPainter& p, QPointF point) {
  const QPointF at = p.deviceTransform().map(point);
  const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  return {pixel, QPointF(std::round((at.x() - pixel.x()) * 4) / 4, std::round((at.y() - pixel.y()) * 4) / 4)};
}

// Qt's raster engine hands a blend of about 96 rows or more to its thread
// pool in parts and waits for them; for an image the size of a key that
// hand-off costs more than the blend (on a phone, several times over), so
// images are blended in bands below that.
constexpr int kBlendBand = 64;

// Runs draw with the painter in plain device pixels. The device transform
// is more than the painter's own transform: it also holds where a child
// widget sits in its window and the device pixel ratio. Undoing exactly
// that rest leaves plain device pixels, wherever the widget is. The
// transform is put back as it was, rather than with save() and restore(),
// which copy the painter's whole state.
template <typename Draw>
void inDevicePixels(QPainter& p, const Draw& draw) {
  const QTransform world = p.worldTransform();
  const bool view = p.viewTransformEnabled();
  p.setViewTransformEnabled(false);
  p.setWorldTransform((world.inverted() * p.deviceTransform()).inverted());
  draw();
  p.setWorldTransform(world);
  p.setViewTransformEnabled(view);
}

// Copies an image onto the device with its top left at a device pixel.
void drawAtPixel(QPainter& p, QPoint pixel, const QImage& image) {
  inDevicePixels(p, [&] {
    for (int top = 0; top < image.height(); top += kBlendBand) {
      const int rows = std::min(kBlendBand, image.height() - top);
      p.drawImage(QPoint(pixel.x(), pixel.y() + top), image, QRect(0, top, image.width(), rows));
    }
  });
}

// The device pixels an area in points covers, its edges rounded to whole
// pixels: a clip or a fill with an edge inside a pixel is smoothed (the
// painter antialiases) and blends that row or column in part, so that an
// area repainted would not match the same area painted whole.
QRect devicePixels(const QPainter& p, const QRectF& area) {
  const QRectF device = p.deviceTransform().mapRect(area);
  const int left = static_cast<int>(std::lround(device.left())), top = static_cast<int>(std::lround(device.top()));
  return {left, top, static_cast<int>(std::lround(device.right())) - left,
          static_cast<int>(std::lround(device.bottom())) - top};
}

// Narrows the clip to the whole device pixels of an area in points.
void clipToPixels(QPainter& p, const QRectF& area) {
  const QRect pixels = devicePixels(p, area);
  inDevicePixels(p, [&] { p.setClipRect(pixels, Qt::IntersectClip); });
}

// Draws an image made for frame at the device's size: where the painter only
// scales and moves, as a straight copy of pixels onto whole device pixels
// (the fast path); otherwise scaled into the frame.
void blit(QPainter& p, const QRectF& frame, const QImage& image) {
  const QRectF device = p.deviceTransform().mapRect(frame);
  if (!copiesPixels(p) || std::abs(device.width() - image.width()) > 1.5 ||
      std::abs(device.height() - image.height()) > 1.5) {
    p.drawImage(frame, image);
    return;
  }
  drawAtPixel(p, QPoint(static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y()))), image);
}

QPainterPath rounded(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Without the display font, its texts use the bold system font.
QFont::Weight displayWeight(const QString& displayFamily) {
  return displayFamily.isEmpty() ? QFont::Bold : QFont::Normal;
}

}  // namespace

QColor toQColor(const Color& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

QPainterPath toQPath(const Path& path) {
  QPainterPath out;
  for (const PathCommand& c : path) {
    switch (c.kind) {
      case PathCommand::Kind::move:
        out.moveTo(c.points[0].x, c.points[0].y);
        break;
      case PathCommand::Kind::line:
        out.lineTo(c.points[0].x, c.points[0].y);
        break;
      case PathCommand::Kind::quad:
        out.quadTo(c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y);
        break;
      case PathCommand::Kind::cubic:
        out.cubicTo(c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y, c.points[2].x, c.points[2].y);
        break;
      case PathCommand::Kind::close:
        out.closeSubpath();
        break;
      case PathCommand::Kind::roundedRect:
        out.addRoundedRect(toQRect(c.rect), c.radius, c.radius);
        break;
    }
  }
  return out;
}

QString displayFamily() {
  static const QString family = [] {
    const QStringList families = QFontDatabase::families();
    return families.contains("Jua") ? QString("Jua") : QString();
  }();
  return family;
}

void paintShadow(QPainter& p, const QPainterPath& shape, const Shadow& shadow) {
  if (shadow.opacity <= 0) return;
  const double scale = deviceScale(p);
  const double margin = shadow.blur * 2 + 1;
  const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
  const QImage image = blurredShape(shape, area, scale, toQColor(withAlpha(shadow.color, 1)), shadow.blur);
  p.save();
  p.setOpacity(p.opacity() * shadow.opacity);
  blit(p, area.translated(shadow.offset.x, shadow.offset.y), image);
  p.restore();
}

void SurfacePainter::paintPicture(QPainter& p, const std::string& name, const QRectF& frame, Fit fit) const {
  const auto path = resources_.picturePath(name);
  if (!path || frame.isEmpty()) return;
  const double scale = deviceScale(p);
  const int w = static_cast<int>(std::ceil(frame.width() * scale));
  const int h = static_cast<int>(std::ceil(frame.height() * scale));
  const auto key = std::make_tuple(path->string(), w, h, fit);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    // Aspect-fit inside the frame or aspect-fill over it (cropped), rendered
    // at the device size.
    const Qt::AspectRatioMode mode = fit == Fit::fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QString file = QString::fromStdString(path->string());
    QPainter ip(&image);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.setRenderHint(QPainter::SmoothPixmapTransform);
    if (file.endsWith(".svg")) {
      QSvgRenderer svg(file);
      if (svg.isValid()) {
        const QSizeF size = QSizeF(svg.defaultSize()).scaled(QSizeF(w, h), mode);
        svg.render(&ip, QRectF(QPointF((w - size.width()) / 2, (h - size.height()) / 2), size));
      }
    } else {
      const QImage source(file);
      if (!source.isNull()) {
        const QSizeF size = QSizeF(source.size()).scaled(QSizeF(w, h), mode);
        ip.drawImage(QRectF(QPointF((w - size.width()) / 2, (h - size.height()) / 2), size), source);
      }
    }
    ip.end();
    if (pictures_.size() > 512) pictures_.clear();
    found = pictures_.emplace(key, image).first;
  }
  blit(p, frame, found->second);
}

void SurfacePainter::paintText(QPainter& p, const TextLook& text, QFont::Weight weight, const QString& family) const {
  if (!text.visible || text.text.empty()) return;
  const int dpi = std::max(1, p.device()->logicalDpiY());
  if (!copiesPixels(p)) {
    drawText(p, text, weight, family, dpi);
    return;
  }
  // Glyphs as large as a key label at a phone's pixel ratio are filled as
  // outlines every time: draw each text once into an image as tight as its
  // glyphs (a text that does not fit spills past its frame) and copy it.
  const double scale = p.deviceTransform().m11();
  const QRectF frame = toQRect(text.frame);
  const DeviceSpot spot = deviceSpot(p, frame.topLeft());
  const double phaseX = spot.phase.x(), phaseY = spot.phase.y();
  const QColor colour = toQColor(text.color);
  // The same characters from the emoji font are another picture.
  const TextKey key{text.text,
                    text.emoji ? QStringLiteral("emoji:") + family : family,
                    weight,
                    text.fontSize,
                    text.minScale,
                    colour.rgba64(),
                    static_cast<int>(text.align),
                    text.frame.width,
                    text.frame.height,
                    scale,
                    dpi,
                    phaseX,
                    phaseY};
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    const QFont font = fontFor(text, weight, family, dpi, p.device());
    const QString s = QString::fromStdString(text.text);
    // Where the glyphs fall, in device pixels from the frame's pixel.
    const QRectF ink =
        QFontMetricsF(font, p.device()).boundingRect(QRectF(0, 0, frame.width(), frame.height()), alignmentOf(text), s);
    const QPoint origin(static_cast<int>(std::floor(ink.left() * scale + phaseX)) - 2,
                        static_cast<int>(std::floor(ink.top() * scale + phaseY)) - 2);
    QImage image(static_cast<int>(std::ceil(ink.width() * scale)) + 5,
                 static_cast<int>(std::ceil(ink.height() * scale)) + 5, QImage::Format_ARGB32_Premultiplied);
    // The same resolution as the target, so fonts come out the same size.
    image.setDotsPerMeterX(static_cast<int>(std::lround(p.device()->logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::transparent);
    QPainter ip(&image);
    ip.setRenderHints(p.renderHints());
    ip.translate(phaseX - origin.x(), phaseY - origin.y());
    ip.scale(scale, scale);
    ip.setFont(font);
    ip.setPen(colour);
    ip.drawText(QRectF(0, 0, frame.width(), frame.height()), alignmentOf(text), s);
    ip.end();
    if (texts_.size() > 1024) texts_.clear();
    found = texts_.emplace(key, CachedText{std::move(image), origin}).first;
  }
  drawAtPixel(p, spot.pixel + found->second.origin, found->second.image);
}

QFont SurfacePainter::fontFor(const TextLook& text, QFont::Weight weight, const QString& family, int dpi,
                              QPaintDevice* device) const {
  QFont font = family.isEmpty() ? QFont() : QFont(family);
  // The system font may have plain glyphs for some emoji, and would split a
  // sequence joined by ZWJ between fonts: emoji come from the colour font.
  if (text.emoji) font.setFamilies({QStringLiteral("Noto Color Emoji")});
  // Sizes are in points of the surface, which the painter maps to pixels.
  const double toFontPoints = 72.0 / dpi;
  font.setPointSizeF(text.fontSize * toFontPoints);
  font.setWeight(weight);
  // Shrink down to the minimum scale to fit the width.
  const double width = QFontMetricsF(font, device).horizontalAdvance(QString::fromStdString(text.text));
  if (width > text.frame.width && width > 0) {
    font.setPointSizeF(text.fontSize * toFontPoints * std::max(text.minScale, text.frame.width / width));
  }
  return font;
}

void SurfacePainter::drawText(QPainter& p, const TextLook& text, QFont::Weight weight, const QString& family,
                              int dpi) const {
  p.save();
  p.setFont(fontFor(text, weight, family, dpi, p.device()));
  p.setPen(toQColor(text.color));
  p.drawText(toQRect(text.frame), alignmentOf(text), QString::fromStdString(text.text));
  p.restore();
}

void SurfacePainter::paintCap(QPainter& p, const CapLook& c) const {
  paintCapBody(p, c);
  paintCapContent(p, c);
}

void SurfacePainter::paintCapBody(QPainter& p, const CapLook& c) const {
  const QRectF bounds = toQRect(c.bounds);
  if (c.capShadow.outline) paintShadow(p, toQPath(*c.capShadow.outline), c.capShadow);
  if (c.capBackground.a > 0) p.fillPath(rounded(bounds, c.capRadius), toQColor(c.capBackground));
  if (c.bodyVisible) p.fillPath(rounded(toQRect(c.bodyRect), c.bodyRadius), gradientBrush(c.body, toQRect(c.bodyRect)));

  const QRectF face = toQRect(c.faceRect);
  const QPainterPath facePath = rounded(face, c.faceRadius);
  paintShadow(p, facePath, c.faceShadow);
  p.fillPath(facePath, toQColor(c.faceColor));
  if (c.gradVisible) p.fillPath(facePath, gradientBrush(c.grad, face));
  if (c.ringVisible) p.strokePath(toQPath(c.ring), QPen(toQColor(c.ringColor), c.ringWidth));
  if (c.dropVisible) p.fillPath(rounded(toQRect(c.dropRect), c.dropRadius), toQColor(c.dropColor));
  if (c.glossVisible) {
    const QRectF gloss = toQRect(c.glossRect);
    if (c.glossBackground.a > 0) p.fillPath(rounded(gloss, c.glossRadius), toQColor(c.glossBackground));
    p.fillPath(rounded(gloss, c.glossGradRadius), gradientBrush(c.glossGrad, gloss));
  }
  if (c.faceBorderWidth > 0) {
    p.strokePath(rounded(face.adjusted(c.faceBorderWidth / 2, c.faceBorderWidth / 2, -c.faceBorderWidth / 2,
                                       -c.faceBorderWidth / 2),
                         std::max(0.0, c.faceRadius - c.faceBorderWidth / 2)),
                 QPen(toQColor(c.faceBorderColor), c.faceBorderWidth));
  }
}

void SurfacePainter::paintCapContent(QPainter& p, const CapLook& c) const {
  paintText(p, c.label);
  paintText(p, c.hint);
  if (c.icon.visible) paintPicture(p, c.icon.picture, toQRect(c.icon.frame));
  if (c.sticker.visible) paintPicture(p, c.sticker.picture, toQRect(c.sticker.frame));
  if (c.sprinkle.visible) paintPicture(p, c.sprinkle.picture, toQRect(c.sprinkle.frame));
}

void SurfacePainter::paintCachedBody(QPainter& p, const KeyboardView& view, size_t index, const CapLook& look) const {
  const Rect& f = view.keys()[index].frame;
  const double reach = KeyboardView::kShadowReach;
  if (!copiesPixels(p)) {
    p.save();
    p.translate(f.x, f.y);
    paintCapBody(p, look);
    p.restore();
    return;
  }
  const double scale = p.deviceTransform().m11();
  const DeviceSpot spot = deviceSpot(p, QPointF(f.x - reach, f.y - reach));
  const double phaseX = spot.phase.x(), phaseY = spot.phase.y();
  const KeyCap& cap = view.caps()[index];
  const KBTheme& theme = view.theme();
  const BodyKey key{theme.id,   theme.cap,    view.appearance() == Appearance::dark,
                    f.width,    f.height,     cap.isSpecial,
                    cap.isDown, cap.isAccent, scale,
                    phaseX,     phaseY};
  auto found = bodies_.find(key);
  if (found == bodies_.end()) {
    QImage image(static_cast<int>(std::ceil((f.width + 2 * reach) * scale + 1)),
                 static_cast<int>(std::ceil((f.height + 2 * reach) * scale + 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter ip(&image);
    ip.setRenderHints(p.renderHints());
    ip.translate(phaseX, phaseY);
    ip.scale(scale, scale);
    ip.translate(reach, reach);
    paintCapBody(ip, look);
    ip.end();
    // A theme or size change leaves old bodies unused: start afresh then.
    if (bodies_.size() > 256) bodies_.clear();
    found = bodies_.emplace(key, std::move(image)).first;
  }
  drawAtPixel(p, spot.pixel, found->second);
}

namespace {

void paintPopupBody(QPainter& p, const PopupLook& look, const QPainterPath& outline) {
  paintShadow(p, outline, look.shadow);
  p.fillPath(outline, toQColor(look.fill));
  if (look.stroke && look.strokeWidth > 0) p.strokePath(outline, QPen(toQColor(*look.stroke), look.strokeWidth));
}

// What a popup's body covers, in points: the outline, its stroke and its shadow.
QRectF popupArea(const PopupLook& look, const QPainterPath& outline) {
  const double stroke = look.stroke ? look.strokeWidth / 2 + 1 : 1;
  QRectF area = outline.boundingRect().adjusted(-stroke, -stroke, stroke, stroke);
  if (look.shadow.opacity > 0) {
    const double margin = look.shadow.blur * 2 + 1;
    area |= outline.boundingRect()
                .adjusted(-margin, -margin, margin, margin)
                .translated(look.shadow.offset.x, look.shadow.offset.y);
  }
  return area;
}

}  // namespace

void SurfacePainter::paintPopup(QPainter& p, const PopupLook& look) const {
  paintPopupBody(p, look, toQPath(look.outline));
  paintText(p, look.label);
}

void SurfacePainter::paintCachedPopup(QPainter& p, const PopupLook& look) const {
  if (!copiesPixels(p) || p.opacity() < 1) {
    paintPopup(p, look);
    return;
  }
  const QPainterPath outline = toQPath(look.outline);
  // The body is drawn once per shape, look, scale and pixel phase, and
  // copied after that: every key of a row pops the same shape.
  const double scale = p.deviceTransform().m11();
  const QRectF area = popupArea(look, outline);
  const DeviceSpot spot = deviceSpot(p, area.topLeft());
  const auto quarters = [scale](double points) { return static_cast<int64_t>(std::llround(points * scale * 4)); };
  const auto rgba = [](const Color& c) { return static_cast<int64_t>(toQColor(c).rgba64()); };
  const Shadow& shadow = look.shadow;
  std::vector<int64_t> key{quarters(area.width()),
                           quarters(area.height()),
                           quarters(spot.phase.x() / scale),
                           quarters(spot.phase.y() / scale),
                           std::llround(scale * 1000),
                           rgba(look.fill),
                           look.stroke ? rgba(*look.stroke) : -1,
                           quarters(look.strokeWidth),
                           rgba(shadow.color),
                           std::llround(shadow.opacity * 1000),
                           quarters(shadow.blur),
                           quarters(shadow.offset.x),
                           quarters(shadow.offset.y)};
  for (int i = 0; i < outline.elementCount(); ++i) {
    const QPainterPath::Element e = outline.elementAt(i);
    key.insert(key.end(), {static_cast<int64_t>(e.type), quarters(e.x - area.x()), quarters(e.y - area.y())});
  }
  auto found = popupBodies_.find(key);
  if (found == popupBodies_.end()) {
    QImage image(static_cast<int>(std::ceil(area.width() * scale + 1)),
                 static_cast<int>(std::ceil(area.height() * scale + 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter ip(&image);
    ip.setRenderHints(p.renderHints());
    ip.translate(spot.phase.x(), spot.phase.y());
    ip.scale(scale, scale);
    ip.translate(-area.topLeft());
    paintPopupBody(ip, look, outline);
    ip.end();
    if (popupBodies_.size() > 64) popupBodies_.clear();
    found = popupBodies_.emplace(std::move(key), std::move(image)).first;
  }
  drawAtPixel(p, spot.pixel, found->second);
  paintText(p, look.label);
}

void SurfacePainter::paintMenu(QPainter& p, const ThemeMenuView& menu) const {
  p.fillRect(toQRect(menu.bounds()), toQColor(menu.dimColor()));
  const QRectF panel = toQRect(menu.panel());
  const QPainterPath panelPath = rounded(panel, menu.panelRadius());
  paintShadow(p, panelPath, menu.panelShadow());
  // The tail: a square turned 45 degrees, behind the panel.
  const QRectF tail = toQRect(menu.tail());
  p.save();
  p.translate(tail.center());
  p.rotate(45);
  p.fillRect(QRectF(-tail.width() / 2, -tail.height() / 2, tail.width(), tail.height()),
             toQColor(ThemeMenuView::kPanel));
  p.restore();
  p.fillPath(panelPath, toQColor(ThemeMenuView::kPanel));

  p.save();
  p.translate(panel.topLeft());
  const QString jua = displayFamily();
  TextLook header = menu.header();
  header.frame.width = std::max(0.0, header.frame.width);
  header.fontSize = 16;
  paintText(p, header, displayWeight(jua), jua);
  const auto button = [&](const MenuButton& b, double fontSize, double radius, bool display) {
    if (!b.visible) return;
    const QPainterPath path = rounded(toQRect(b.frame), radius);
    p.fillPath(path, toQColor(b.background));
    if (b.borderWidth > 0) p.strokePath(path, QPen(toQColor(ThemeMenuView::kHot), b.borderWidth));
    // The status line is the system font, semibold; the others the display font.
    paintText(p, {b.frame, b.text, b.textColor, fontSize, display ? 0.7 : 0.6, true},
              display ? displayWeight(jua) : QFont::DemiBold, display ? jua : QString());
  };
  button(menu.status(), 11, 10, false);
  button(menu.tabColor(), 12.5, 11, true);
  button(menu.tabRetro(), 12.5, 11, true);
  button(menu.capButton(), 12.5, 11, true);
  for (const MenuChip& chip : menu.chips()) {
    const QRectF box = toQRect(chip.box);
    if (chip.previewExists) {
      p.save();
      const QRectF picture = toQRect(chip.picture).translated(box.topLeft());
      // Within what is being repainted: a clip of its own would let the
      // preview blend again over pixels that already show it.
      p.setClipPath(rounded(picture, 6), Qt::IntersectClip);
      paintPicture(p, chip.preview, picture, Fit::fill);
      p.restore();
    }
    if (chip.borderWidth > 0) p.strokePath(rounded(box, 7), QPen(toQColor(chip.borderColor), chip.borderWidth));
    paintText(p, {chip.name, chip.nameText, Color::hex(0x3C3E46), 11, 0.7, true}, displayWeight(jua), jua);
  }
  p.restore();
}

void SurfacePainter::paintToast(QPainter& p, const ToastLook& t) const {
  if (t.alpha <= 0) return;
  p.save();
  p.setOpacity(t.alpha);
  const QPainterPath pill = rounded(toQRect(t.pill), t.pillRadius);
  paintShadow(p, pill, t.shadow);
  p.fillPath(pill, toQColor(t.pillColor));
  p.strokePath(pill, QPen(toQColor(t.border), t.borderWidth));
  p.fillPath(rounded(toQRect(t.faceBg), t.faceBgRadius), toQColor(t.faceBgColor));
  if (t.face.visible) paintPicture(p, t.face.picture, toQRect(t.face.frame));
  const QString jua = displayFamily();
  paintText(p, t.title, displayWeight(jua), jua);
  paintText(p, t.sub, displayWeight(jua), jua);
  if (t.deco.visible) paintPicture(p, t.deco.picture, toQRect(t.deco.frame));
  p.restore();
}

void SurfacePainter::paintPopups(QPainter& p, const KeyboardView& view, size_t first) const {
  size_t index = 0;
  for (const auto& [touch, popup] : view.popups()) {
    if (index++ >= first) paintCachedPopup(p, popup);
  }
}

void SurfacePainter::paintKeyboard(QPainter& p, const KeyboardView& view, std::optional<QRectF> dirty) const {
  paintKeys(p, view, dirty);
  paintPopups(p, view);
  if (view.menu().onScreen()) paintMenu(p, view.menu());
  if (view.toast().onScreen()) paintToast(p, view.toast().look(view.appearance()));
}

void SurfacePainter::paintKeys(QPainter& p, const KeyboardView& view, std::optional<QRectF> dirty) const {
  const Size size = view.size();
  const QRect pixels = devicePixels(p, dirty.value_or(QRectF(0, 0, size.width, size.height)));
  inDevicePixels(p, [&] {
    if (dirty) p.setClipRect(pixels, Qt::IntersectClip);
    p.fillRect(pixels, toQColor(view.background()));
  });
  if (const auto picture = view.backgroundPicture()) {
    p.save();
    // Intersected, never replaced: the picture is translucent, and blended
    // again over what lies outside the repainted area it would darken there
    // with every repaint.
    clipToPixels(p, QRectF(0, 0, size.width, size.height));
    paintPicture(p, *picture, QRectF(0, 0, size.width, size.height), Fit::fill);
    p.restore();
  }
  for (size_t i = 0; i < view.keys().size(); ++i) {
    const Rect& f = view.keys()[i].frame;
    const double reach = KeyboardView::kShadowReach;
    if (dirty && !dirty->intersects(QRectF(f.x - reach, f.y - reach, f.width + 2 * reach, f.height + 2 * reach))) {
      continue;
    }
    const CapLook look = view.capLookAt(i);
    paintCachedBody(p, view, i, look);
    // Only the transform changes here: put back, it costs no copy of the
    // painter's state as save() and restore() do.
    const QTransform world = p.worldTransform();
    p.translate(f.x, f.y);
    paintCapContent(p, look);
    p.setWorldTransform(world);
  }
}

}  // namespace fumblo
