#pragma once

#include <QWidget>

#include "paint/report_canvas.h"

namespace fumblo {

// The report screen over the keyboard window's keys: paints the canvas and
// hands it the mouse or the first finger on a touch screen.
class ReportWidget final : public QWidget {
 public:
  // canvas must outlive the widget, or be detached first.
  explicit ReportWidget(ReportCanvas& canvas, QWidget* parent = nullptr);

  // The canvas is going: nothing more is drawn or touched.
  void detach();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ReportCanvas* canvas_;
};

}  // namespace fumblo
