#include "paint/keyboard_canvas.h"

#include "paint/pixel_copy.h"

namespace fumblo {

KeyboardCanvas::KeyboardCanvas(KeyboardView& view, const Resources& resources,
                               std::function<void(const QRect&)> repaint)
    : view_(view), painter_(resources), repaint_(std::move(repaint)) {}

void KeyboardCanvas::layout(const QSize& pixels) {
  view_.layoutSubviews({pixels.width() / scale_, pixels.height() / scale_});
  sync();
}

void KeyboardCanvas::sync() {
  if (!view_.isDirty()) return;
  // Repaint only what changed: a key going down touches its cap and popup.
  if (const auto area = view_.dirtyArea()) {
    repaint_(QRectF(area->x * scale_, area->y * scale_, area->width * scale_, area->height * scale_).toAlignedRect());
  } else {
    repaint_({});
  }
  view_.clearDirty();
}

void KeyboardCanvas::begin(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(scale_, scale_);
}

QRectF KeyboardCanvas::toPoints(const QRect& pixels) const {
  return {pixels.x() / scale_, pixels.y() / scale_, pixels.width() / scale_, pixels.height() / scale_};
}

void KeyboardCanvas::paint(QPainter& p, const QRect& pixels) {
  begin(p);
  painter_.paintKeyboard(p, view_, toPoints(pixels));
}

void KeyboardCanvas::paintFrame(QImage& target, const QImage& front, const FramePlan& plan) {
  copyPixels(front, target, plan.copy);
  const PictureChanges& changes = plan.changes;
  if (changes.all().isEmpty()) return;
  QPainter p(&target);
  if (changes.firstNewPopup == 0) {
    // No popup of the old picture is kept: the caps where they changed,
    // then every popup once over them and over the rest.
    for (const QRect& rect : changes.keys) {
      p.save();
      p.setClipRect(rect);
      begin(p);
      painter_.paintKeys(p, view_, toPoints(rect));
      p.restore();
    }
    p.setClipRegion(changes.all());
    begin(p);
    painter_.paintPopups(p, view_);
    return;
  }
  for (const QRect& rect : changes.keys) {
    p.save();
    p.setClipRect(rect);
    paint(p, rect);
    p.restore();
  }
  // Elsewhere the keys are as the copy left them: only the new popups go over.
  p.setClipRegion(changes.newPopups.subtracted(changes.keys));
  begin(p);
  painter_.paintPopups(p, view_, changes.firstNewPopup);
}

}  // namespace fumblo
