#pragma once

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "feedback/system_feedback.h"
#include "input/keyboard_view_controller.h"
#include "platform/sqlite_preferences.h"
#include "surface/design_size.h"
#include "widgets/keyboard_widget.h"
#include "widgets/plain_text_document.h"
#include "qtplatform/qt_main_queue.h"

namespace fumblo {

// The keyboard as a user meets it: a phone-sized window with a text field on
// top and the keyboard at the bottom (236 points, 330 while the report is open).
class KeyboardWindow final : public QWidget {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resourceDirs;
    double scale = 1;               // pixels per point
    Size phone = kPhoneSize;
  };

  explicit KeyboardWindow(const Options& options);
  ~KeyboardWindow() override;

  KeyboardViewController& controller() { return *controller_; }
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
  Options options_;
  QtMainQueue queue_;
  QPlainTextEdit* field_;
  PlainTextDocument document_;
  SqlitePreferences preferences_;
  std::unique_ptr<Feedback> feedback_ = makeSystemFeedback("fumblo-keyboard");
  DirectoryResources resources_;
  std::unique_ptr<KeyboardViewController> controller_;
  KeyboardWidget* keyboard_;
  QWidget* report_ = nullptr;
  QAbstractButton* appearanceButton_ = nullptr;
  bool away_ = false;  // the window lost the focus while the keyboard was shown
};

}  // namespace fumblo
