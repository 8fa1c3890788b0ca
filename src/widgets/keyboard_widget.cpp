/*
 * Shows a KeyboardView inside an ordinary QWidget and feeds it touch and mouse input. The canvas
 * paints the view and requests repaints through the callback given to it, and its scale relates
 * widget pixels to the view's points for pointer input. Each input path ends in handled().
 */
#include "widgets/keyboard_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include "paint/touch_routing.h"

namespace fumblo {

KeyboardWidget::KeyboardWidget(KeyboardView& view, const Resources& resources, QWidget* parent)
    : QWidget(parent), view_(view), canvas_(view, resources, [this](const QRect& area) {
        // An empty area means repaint everything; passing it to update() would repaint nothing.
        if (area.isEmpty()) {
          update();
        } else {
          update(area);
        }
      }) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt skips clearing the background, so paint() has to cover the whole exposed area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyboardWidget::setScale(double pixelsPerPoint) {
  canvas_.setScale(pixelsPerPoint);
  relayout();
}

void KeyboardWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  canvas_.paint(p, event->rect());
}

void KeyboardWidget::resizeEvent(QResizeEvent*) { relayout(); }

bool KeyboardWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      routeTouches(view_, *static_cast<QTouchEvent*>(event), canvas_.scale());
      // Accepting TouchBegin is what makes Qt deliver the updates and the end of the same touch.
      event->accept();
      handled();
      return true;
    default:
      return QWidget::event(event);
  }
}

void KeyboardWidget::mousePressEvent(QMouseEvent* event) {
  view_.touchesBegan({{kMouseFinger, canvas_.toPoint(event->position())}});
  handled();
}

void KeyboardWidget::mouseMoveEvent(QMouseEvent* event) {
  view_.touchesMoved({{kMouseFinger, canvas_.toPoint(event->position())}});
  handled();
}

void KeyboardWidget::mouseReleaseEvent(QMouseEvent* event) {
  view_.touchesEnded({{kMouseFinger, canvas_.toPoint(event->position())}});
  handled();
}

}  // namespace fumblo
