/*
 * Turns Qt touch events into calls on the keyboard model or the report screen. For the keyboard,
 * the points of one event are sorted by state into four lists and sent as batched calls, with
 * empty lists skipped. The report screen gets a single call, driven by the first point alone.
 */
#include "paint/touch_routing.h"

#include <vector>

namespace fumblo {

void routeTouches(KeyboardView& view, const QTouchEvent& event, double pixelsPerPoint) {
  std::vector<Touch> began, moved, ended, cancelled;
  for (const QEventPoint& point : event.points()) {
    const Touch t{point.id(), {point.position().x() / pixelsPerPoint, point.position().y() / pixelsPerPoint}};
    // The event type is tested before the point's state, so a cancel wins over a press or release;
    // a stationary point matches no branch and is left out.
    if (event.type() == QEvent::TouchCancel) {
      cancelled.push_back(t);
    } else if (point.state() == QEventPoint::Pressed) {
      began.push_back(t);
    } else if (point.state() == QEventPoint::Released) {
      ended.push_back(t);
    } else if (point.state() == QEventPoint::Updated) {
      moved.push_back(t);
    }
  }
  if (!began.empty()) view.touchesBegan(began);
  if (!moved.empty()) view.touchesMoved(moved);
  if (!ended.empty()) view.touchesEnded(ended);
  if (!cancelled.empty()) view.touchesCancelled(cancelled);
}

void routeTouches(ReportCanvas& report, const QTouchEvent& event) {
  if (event.type() == QEvent::TouchCancel) {
    report.cancel();
    return;
  }
  // A new sequence starts with every finger pressed; its first drives the screen.
  const QList<QEventPoint>& points = event.points();
  if (points.isEmpty()) return;
  const QEventPoint& finger = points.first();
  switch (finger.state()) {
    case QEventPoint::Pressed:
      report.press(finger.position());
      break;
    case QEventPoint::Released:
      report.release(finger.position());
      break;
    default:
      report.move(finger.position());
      break;
  }
}

}  // namespace fumblo
