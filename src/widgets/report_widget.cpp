/*
 * Passes Qt's paint, size, touch and mouse events on to canvas_, which asks for a repaint through
 * the update() callback given to it in the constructor.
 */
#include "widgets/report_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QTouchEvent>

#include "paint/touch_routing.h"

namespace fumblo {

ReportWidget::ReportWidget(const ReportHost& host, const ThemeStore& store, MainQueue& queue, ReportLook look,
                           std::function<void()> afterAction, QWidget* parent)
    : QWidget(parent), canvas_(host, store, queue, look, std::move(afterAction), [this] { update(); }) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt won't clear the background first, so the canvas has to fill the whole of the rectangle it
  // is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  canvas_.paint(painter, event->rect());
}

void ReportWidget::resizeEvent(QResizeEvent*) { canvas_.resize(size()); }

bool ReportWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      routeTouches(canvas_, *static_cast<QTouchEvent*>(event));
      // Accepting the touch keeps its later events coming here and keeps Qt from also sending it
      // as mouse events, which would press the canvas twice.
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

void ReportWidget::mousePressEvent(QMouseEvent* event) { canvas_.press(event->position()); }
void ReportWidget::mouseMoveEvent(QMouseEvent* event) { canvas_.move(event->position()); }
void ReportWidget::mouseReleaseEvent(QMouseEvent* event) { canvas_.release(event->position()); }

}  // namespace fumblo
