#pragma once

#include <QWidget>

#include "paint/keyboard_canvas.h"
#include "surface/keyboard_view.h"

namespace fumblo {

// Draws the keyboard surface model and feeds it touches: real multi-touch
// with stable ids, cancelled touches, and the mouse as one finger.
class KeyboardWidget final : public QWidget {
 public:
  KeyboardWidget(KeyboardView& view, const Resources& resources, QWidget* parent = nullptr);

  void setScale(double pixelsPerPoint);
  double scale() const { return canvas_.scale(); }
  // Lays the model out for the widget's size, then repaints.
  void relayout() { canvas_.layout(size()); }
  // Repaints when the model changed since the last paint.
  void syncFromModel() { canvas_.sync(); }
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
  void handled() {
    syncFromModel();
    if (onModelEvent) onModelEvent();
  }

  KeyboardView& view_;
  KeyboardCanvas canvas_;
};

}  // namespace fumblo
