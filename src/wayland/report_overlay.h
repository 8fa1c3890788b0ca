#pragma once

#include <QPainter>
#include <optional>

#include "paint/report_canvas.h"
#include "wayland/seat_input.h"

namespace fumblo {

// The report screen inside the panel, drawn over the keys while it is open;
// the panel's first finger drives it.
class ReportOverlay {
 public:
  // The screen opened: it is drawn and touched until detached.
  void attach(ReportCanvas& screen);
  void detach();
  bool isOpen() const { return screen_ != nullptr; }
  // The panel's size in pixels.
  void resize(QSize pixels);
  void paint(QPainter& painter, const QRect& pixels) const;
  // A finger on the panel, in pixels.
  void touch(TouchPhase phase, TouchId finger, QPointF pixels);

 private:
  ReportCanvas* screen_ = nullptr;
  std::optional<TouchId> finger_;
};

}  // namespace fumblo
