#pragma once

#include <QPainter>
#include <functional>
#include <memory>
#include <optional>

#include "paint/report_canvas.h"
#include "paint/report_look.h"
#include "report/report_host.h"
#include "theme/theme_store.h"
#include "wayland/seat_input.h"

namespace fumblo {

// The report screen inside the panel, drawn over the keys while it is open;
// the panel's first finger drives it.
class ReportOverlay {
 public:
  // changed runs whenever the screen needs painting again.
  void open(const ReportHost& host, const ThemeStore& store, MainQueue& queue, ReportLook look,
            std::function<void()> afterAction, std::function<void()> changed);
  void close();
  bool isOpen() const { return screen_ != nullptr; }
  // The panel's size in pixels.
  void resize(QSize pixels);
  void paint(QPainter& painter, const QRect& pixels) const;
  // A finger on the panel, in pixels.
  void touch(TouchPhase phase, TouchId finger, QPointF pixels);

 private:
  std::unique_ptr<ReportCanvas> screen_;
  std::optional<TouchId> finger_;
};

}  // namespace fumblo
