#pragma once

#include <QPainter>
#include <QRect>
#include <functional>

#include "paint/keyboard_picture.h"
#include "paint/surface_painter.h"
#include "surface/keyboard_view.h"

namespace fumblo {

// What every Qt surface showing the keyboard shares: it paints the model and
// asks its owner to repaint only what changed (a fading banner changes its
// area every frame). Sizes in the model are points, mapped to pixels by a scale.
class KeyboardCanvas {
 public:
  // repaint(area) schedules a repaint of an area in pixels; an empty area
  // means everything.
  KeyboardCanvas(KeyboardView& view, const Resources& resources, std::function<void(const QRect&)> repaint);

  void setScale(double pixelsPerPoint) { scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1; }
  double scale() const { return scale_; }
  Point toPoint(const QPointF& pixels) const { return {pixels.x() / scale_, pixels.y() / scale_}; }

  // Lays the model out for a size in pixels, then repaints everything.
  void layout(const QSize& pixels);
  // Repaints when the model changed since the last paint.
  void sync();
  void paint(QPainter& painter, const QRect& pixels);

  // What the view shows now, to be kept beside a buffer painted with it;
  // none while it shows what a picture does not record.
  std::optional<KeyboardPicture> picture() const { return pictureOf(view_, scale_); }
  // Carries out a plan on a buffer (see planFrame): copies from the buffer
  // on screen, paints the keys where they changed and blends new popups.
  void paintFrame(QImage& target, const QImage& front, const FramePlan& plan);

 private:
  void begin(QPainter& painter) const;
  QRectF toPoints(const QRect& pixels) const;

  KeyboardView& view_;
  SurfacePainter painter_;
  std::function<void(const QRect&)> repaint_;
  double scale_ = 1;
};

}  // namespace fumblo
