#pragma once

#include <cstdlib>

#include "platform/text_document.h"
#include "wayland/key_outbox.h"

namespace fumblo {

// A field the keyboard cannot see (a program without an input-method
// protocol): text goes out as key presses and the context stays unknown. The
// keyboard then rewrites its word only right after its own last edit, never
// after a pause in which the user may have moved the cursor.
class KeysDocument final : public TextDocument {
 public:
  explicit KeysDocument(KeyOutbox& keys) : keys_(keys) {}

  void insertText(std::string_view text) override { keys_.type(text); }
  void deleteBackward() override { keys_.press(NamedKey::backspace); }
  std::optional<std::string> contextBeforeInput() const override { return std::nullopt; }
  bool hasText() const override { return true; }
  void adjustTextPosition(int offset) override {
    for (int step = 0; step < std::abs(offset); ++step) keys_.press(offset < 0 ? NamedKey::left : NamedKey::right);
  }
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override {}

 private:
  KeyOutbox& keys_;
};

}  // namespace fumblo
