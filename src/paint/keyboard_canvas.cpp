#include "paint/keyboard_canvas.h"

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

void KeyboardCanvas::paint(QPainter& p, const QRect& pixels) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(scale_, scale_);
  const QRectF dirty(pixels.x() / scale_, pixels.y() / scale_, pixels.width() / scale_, pixels.height() / scale_);
  painter_.paintKeyboard(p, view_, dirty);
}

}  // namespace fumblo
