#pragma once

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "host/keyboard_host.h"
#include "input/keyboard_view_controller.h"
#include "qtplatform/qt_main_queue.h"
#include "surface/design_size.h"
#include "widgets/keyboard_widget.h"
#include "widgets/plain_text_document.h"
#include "widgets/report_widget.h"

namespace fumblo {

// The keyboard as a user meets it: a phone-sized window with a text field on
// top and the keyboard at the bottom (236 points, 330 while the report is open).
class KeyboardWindow final : public QWidget {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resourceDirs;
    double scale = 1;  // pixels per point
    Size phone = kPhoneSize;
  };

  explicit KeyboardWindow(const Options& options);
  ~KeyboardWindow() override;

  KeyboardViewController& controller() { return host_.controller(); }
  KeyboardWidget& keyboard() { return *keyboard_; }
  QPlainTextEdit& field() { return *field_; }
  QtMainQueue& queue() { return queue_; }
  // The window's light/dark switch.
  QAbstractButton& appearanceButton() { return *appearanceButton_; }
  // Shows the keyboard again (after it made way for the next one).
  void showKeyboard();
  void hideKeyboard();
  // Applies model changes to the window: the height and the report screen.
  void sync();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Another program taking the focus sends the keyboard away; getting it
  // back makes it appear again, as a keyboard shown anew would.
  void changeEvent(QEvent* event) override;

 private:
  // The report screen opened (over the keys) or closed.
  void showReport(ReportCanvas* canvas);

  Options options_;
  QtMainQueue queue_;
  QPlainTextEdit* field_;
  PlainTextDocument document_;
  KeyboardHost host_;
  KeyboardWidget* keyboard_;
  ReportWidget* report_ = nullptr;
  QAbstractButton* appearanceButton_ = nullptr;
  bool away_ = false;  // the window lost the focus while the keyboard was shown
};

}  // namespace fumblo
