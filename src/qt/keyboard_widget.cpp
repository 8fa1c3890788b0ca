/*
 * Passes touches and mouse input to the KeyboardView in points and paints the view back in pixels.
 * Input ends in handled(), which schedules the repaint and then calls onModelEvent. Both
 * directions share scale_: incoming positions are divided by it, dirty areas are multiplied by it.
 * A new scale or size lays the view out again before the repaint is worked out.
 */
#include "qt/keyboard_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

namespace fumblo {
namespace {

constexpr TouchId kMouseFinger = -1;

}  // namespace

KeyboardWidget::KeyboardWidget(KeyboardView& view, const Resources& resources, QWidget* parent)
    : QWidget(parent), view_(view), painter_(resources) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt no longer clears the background first, so the painter has to cover the whole dirty area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  animation_.setInterval(16);
  connect(&animation_, &QTimer::timeout, this, [this] {
    // Asking for the repaint before the check gives one last frame after the banner has gone,
    // which wipes it off.
    update();
    if (!view_.toast().onScreen()) animation_.stop();
  });
}

void KeyboardWidget::setScale(double pixelsPerPoint) {
  // Zero, negative and NaN all fall back to 1, since scale_ is a divisor elsewhere.
  scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
  relayout();
}

void KeyboardWidget::relayout() {
  view_.layoutSubviews({width() / scale_, height() / scale_});
  syncFromModel();
}

void KeyboardWidget::syncFromModel() {
  // Comes before the dirty check because a fading banner needs frames even when the model reports
  // no change.
  if (view_.toast().onScreen() && !animation_.isActive()) animation_.start();
  if (!view_.isDirty()) return;
  // Repaint only what changed: a key going down touches its cap and popup.
  if (const auto area = view_.dirtyArea()) {
    // Rounds outward so that partly covered pixels are repainted: at scale 1.5, x 3 and width 5
    // span 4.5 to 12, giving pixels 4 to 12.
    update(QRectF(area->x * scale_, area->y * scale_, area->width * scale_, area->height * scale_)
               .toAlignedRect());
  } else {
    update();
  }
  view_.clearDirty();
}

void KeyboardWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(scale_, scale_);
  const QRectF dirty(event->rect().x() / scale_, event->rect().y() / scale_, event->rect().width() / scale_,
                     event->rect().height() / scale_);
  painter_.paintKeyboard(p, view_, dirty);
}

void KeyboardWidget::resizeEvent(QResizeEvent*) { relayout(); }

bool KeyboardWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      std::vector<Touch> began, moved, ended, cancelled;
      for (const QEventPoint& point : touch->points()) {
        const Touch t{point.id(), toPoint(point.position())};
        // A cancel event cancels each of its points, whatever state the point carries. Otherwise
        // one event can mix states, and points that did not move are left out.
        if (event->type() == QEvent::TouchCancel) {
          cancelled.push_back(t);
        } else if (point.state() == QEventPoint::Pressed) {
          began.push_back(t);
        } else if (point.state() == QEventPoint::Released) {
          ended.push_back(t);
        } else if (point.state() == QEventPoint::Updated) {
          moved.push_back(t);
        }
      }
      if (!began.empty()) view_.touchesBegan(began);
      if (!moved.empty()) view_.touchesMoved(moved);
      if (!ended.empty()) view_.touchesEnded(ended);
      if (!cancelled.empty()) view_.touchesCancelled(cancelled);
      // Accepting the begin event keeps the later updates coming and stops Qt from turning the
      // touch into mouse events, which would press keys twice.
      event->accept();
      handled();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void KeyboardWidget::mousePressEvent(QMouseEvent* event) {
  view_.touchesBegan({{kMouseFinger, toPoint(event->position())}});
  handled();
}

void KeyboardWidget::mouseMoveEvent(QMouseEvent* event) {
  view_.touchesMoved({{kMouseFinger, toPoint(event->position())}});
  handled();
}

void KeyboardWidget::mouseReleaseEvent(QMouseEvent* event) {
  view_.touchesEnded({{kMouseFinger, toPoint(event->position())}});
  handled();
}

}  // namespace fumblo
