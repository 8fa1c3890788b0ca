#pragma once

#include <QPointer>
#include <QWindow>
#include <memory>
#include <qpa/qplatforminputcontext.h>

#include "widgets/keyboard_panel.h"

namespace fumblo {

// The keyboard as the input method of a Qt program: the panel shows when an
// editable field takes focus and hides when focus leaves; a tap on the
// focused field brings it back after it made way for the next keyboard.
class InputContext final : public QPlatformInputContext {
 public:
  InputContext();
  ~InputContext() override;
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;

  bool isValid() const override { return true; }
  void setFocusObject(QObject* object) override;
  void update(Qt::InputMethodQueries queries) override;
  void showInputPanel() override;
  void hideInputPanel() override;
  bool isInputPanelVisible() const override;
  QRectF keyboardRect() const override;
  // Text goes to the field as it is typed: nothing is ever pending.
  void reset() override {}
  void commit() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyboardPanel& panel();
  void showFor(QObject* field);
  bool panelHasFocus() const;
  // Hides once the event loop turns, unless a field has taken focus by then.
  void hideSoon();
  void watchWindow(QWindow* window);
  // Everything the keyboard made in the host goes (saving what it learned):
  // the host is quitting, and Qt's window-system connection may close before
  // this input context is destroyed.
  void dropPanel();

  std::unique_ptr<KeyboardPanel> panel_;  // built when a field first needs it
  QPointer<QObject> field_;
  QPointer<QWindow> fieldWindow_;
  bool hideQueued_ = false;
  bool closing_ = false;  // the host is quitting: no new panel
  // True for the rest of the event-loop turn in which a field took focus:
  // the field that lost it may still ask to hide the keyboard.
  bool settling_ = false;
};

}  // namespace fumblo
