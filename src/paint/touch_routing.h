#pragma once

#include <QTouchEvent>

#include "paint/report_canvas.h"
#include "surface/keyboard_view.h"

namespace fumblo {

// Hands a Qt touch event to the keyboard model: each finger keeps its id,
// positions go from pixels to points, a cancelled sequence cancels every
// finger in it.
void routeTouches(KeyboardView& view, const QTouchEvent& event, double pixelsPerPoint);

// Hands a Qt touch event to the report screen: the first finger down
// scrolls and presses, until it lifts; other fingers are ignored.
void routeTouches(ReportCanvas& report, const QTouchEvent& event);

// The mouse is one more finger, with an id no touch screen uses.
inline constexpr TouchId kMouseFinger = -1;

}  // namespace fumblo
