#pragma once

#include <QImage>
#include <QPointer>
#include <QWindow>
#include <optional>
#include <functional>

#include "qt/report_look.h"
#include "report/report_host.h"
#include "surface/keyboard_view.h"
#include "theme/theme_store.h"
#include "wayland/seat_input.h"

namespace fumblo {

// The report screen inside the panel: its Qt Quick scene renders off screen
// (software) and each new frame is drawn over the keyboard; the panel's
// touches reach it as mouse presses, moves and releases.
class ReportOverlay {
 public:
  ~ReportOverlay() { close(); }

  // Opens the screen, loading its module the first time; false when the
  // module is missing. changed runs whenever a new frame is ready.
  bool open(const ReportHost& host, const ThemeStore& store, const MainQueue& clock, ReportLook look,
            std::function<void()> afterAction, std::function<void()> changed);
  void close();
  bool isOpen() const { return !window_.isNull(); }
  // The panel's size in pixels.
  void resize(QSize pixels);
  void paint(QPainter& painter, const QRect& pixels) const;
  // A finger on the panel, in pixels; only the first finger is the mouse.
  void touch(TouchPhase phase, TouchId finger, QPointF pixels);

 private:
  QPointer<QWindow> window_;
  QImage frame_;
  std::optional<TouchId> finger_;
};

}  // namespace fumblo
