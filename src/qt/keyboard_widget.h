#pragma once

#include <QTimer>
#include <QWidget>

#include "qt/surface_painter.h"
#include "surface/keyboard_view.h"

namespace fumblo {

// Draws the keyboard surface model and feeds it touches: real multi-touch
// with stable ids, cancelled touches, and the mouse as one finger. Sizes in
// the model are points; the widget maps them to pixels by a scale.
class KeyboardWidget final : public QWidget {
 public:
  KeyboardWidget(KeyboardView& view, const Resources& resources, QWidget* parent = nullptr);

  void setScale(double pixelsPerPoint);
  double scale() const { return scale_; }
  // Lays the model out for the widget's size, then repaints.
  void relayout();
  // Repaints when the model changed since the last paint.
  void syncFromModel();
  // Called after every touch the model handled.
  std::function<void()> onModelEvent;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Point toPoint(const QPointF& pixels) const { return {pixels.x() / scale_, pixels.y() / scale_}; }
  void handled() {
    syncFromModel();
    if (onModelEvent) onModelEvent();
  }

  KeyboardView& view_;
  SurfacePainter painter_;
  double scale_ = 1;
  QTimer animation_;  // runs while a banner fades
};

}  // namespace fumblo
