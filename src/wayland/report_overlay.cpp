/*
 * Hands the panel's size, painting and the touches of one finger to the report canvas while one is
 * attached, and does nothing otherwise.
 */
#include "wayland/report_overlay.h"

namespace fumblo {

void ReportOverlay::attach(ReportCanvas& screen) {
  screen_ = &screen;
  finger_.reset();
}

void ReportOverlay::detach() {
  screen_ = nullptr;
  finger_.reset();
}

void ReportOverlay::resize(QSize pixels) {
  if (screen_) screen_->resize(pixels);
}

void ReportOverlay::paint(QPainter& painter, const QRect& pixels) const {
  if (screen_) screen_->paint(painter, pixels);
}

void ReportOverlay::touch(TouchPhase phase, TouchId finger, QPointF pixels) {
  if (!screen_) return;
  if (phase == TouchPhase::began) {
    if (finger_) return;
    finger_ = finger;
    screen_->press(pixels);
    return;
  }
  // Drops second fingers, and also a finger that was down before the screen opened, since attach()
  // clears finger_ and no press was seen for it.
  if (finger_ != finger) return;
  switch (phase) {
    case TouchPhase::moved:
      screen_->move(pixels);
      return;
    case TouchPhase::ended:
      finger_.reset();
      screen_->release(pixels);
      return;
    default:
      finger_.reset();
      screen_->cancel();
      return;
  }
}

}  // namespace fumblo
