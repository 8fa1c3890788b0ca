#pragma once

#include <QPointer>
#include <QRasterWindow>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "host/keyboard_host.h"
#include "input/keyboard_view_controller.h"
#include "widgets/qt_field_document.h"
#include "paint/keyboard_canvas.h"
#include "qtplatform/qt_main_queue.h"

namespace fumblo {

// The keyboard as other programs meet it: a window along the bottom of the
// screen that never takes focus, typing into whichever field has it. Built
// on Qt GUI alone, so programs without widgets can show it too.
class KeyboardPanel final : public QRasterWindow {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resourceDirs;
  };

  explicit KeyboardPanel(const Options& options);
  ~KeyboardPanel() override;

  KeyboardViewController& controller() { return host_.controller(); }
  QtFieldDocument& document() { return document_; }

  // Types into field from now on, showing the panel at the bottom of screen.
  void showFor(QObject* field, QScreen* screen);
  // Makes way: the word in progress is finished and the panel hides.
  void hidePanel();
  // Called when the panel appeared, moved, grew or hid.
  std::function<void()> onPlaced;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void touchEvent(QTouchEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Applies model changes: the height, the report screen, repaints.
  void sync();
  void place();

  QtMainQueue queue_;
  QtFieldDocument document_;
  KeyboardHost host_;
  KeyboardCanvas canvas_;
  QPointer<QScreen> screen_;
};

}  // namespace fumblo
