#include "wayland/report_overlay.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "qt/report_module.h"

namespace fumblo {

bool ReportOverlay::open(const ReportHost& host, const ThemeStore& store, const MainQueue& clock, ReportLook look,
                         std::function<void()> afterAction, std::function<void()> changed) {
  close();
  window_ = openReportModule(host, store, clock, nullptr, look, std::move(afterAction));
  if (!window_) return false;
  watchReportFrames(window_, [this, changed = std::move(changed)](const QImage& frame) {
    frame_ = frame;
    if (changed) changed();
  });
  window_->show();
  return true;
}

void ReportOverlay::close() {
  if (window_) window_->deleteLater();
  window_ = nullptr;
  frame_ = QImage();
  finger_.reset();
}

void ReportOverlay::resize(QSize pixels) {
  if (window_ && window_->size() != pixels) window_->resize(pixels);
}

void ReportOverlay::paint(QPainter& painter, const QRect& pixels) const {
  if (!frame_.isNull()) painter.drawImage(pixels.topLeft(), frame_, pixels);
}

void ReportOverlay::touch(TouchPhase phase, TouchId finger, QPointF pixels) {
  if (!window_) return;
  QEvent::Type type;
  if (phase == TouchPhase::began) {
    if (finger_) return;
    finger_ = finger;
    type = QEvent::MouseButtonPress;
  } else {
    if (finger_ != finger) return;
    type = phase == TouchPhase::moved ? QEvent::MouseMove : QEvent::MouseButtonRelease;
    if (phase != TouchPhase::moved) finger_.reset();
  }
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, pixels, pixels, window_->mapToGlobal(pixels), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(window_, &event);
}

}  // namespace fumblo
