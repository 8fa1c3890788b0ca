/*
 * Forwards paint, size and pointer events to a canvas it does not own. Every handler checks the
 * pointer, since detach() may clear it while events still arrive.
 */
#include "widgets/report_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QTouchEvent>

#include "paint/touch_routing.h"

namespace fumblo {

ReportWidget::ReportWidget(ReportCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(&canvas) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt no longer clears the background, so the canvas has to cover the whole exposed area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_->resize(size());
}

void ReportWidget::detach() {
  canvas_ = nullptr;
  hide();
}

void ReportWidget::paintEvent(QPaintEvent* event) {
  if (!canvas_) return;
  QPainter painter(this);
  canvas_->paint(painter, event->rect());
}

void ReportWidget::resizeEvent(QResizeEvent*) {
  if (canvas_) canvas_->resize(size());
}

bool ReportWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      if (canvas_) routeTouches(*canvas_, *static_cast<QTouchEvent*>(event));
      event->accept();
      // Touches are consumed even when detached; left unaccepted, Qt could repeat them as mouse
      // events and the canvas would get one finger twice.
      return true;
    default:
      return QWidget::event(event);
  }
}

void ReportWidget::mousePressEvent(QMouseEvent* event) {
  if (canvas_) canvas_->press(event->position());
}
void ReportWidget::mouseMoveEvent(QMouseEvent* event) {
  if (canvas_) canvas_->move(event->position());
}
void ReportWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (canvas_) canvas_->release(event->position());
}

}  // namespace fumblo
