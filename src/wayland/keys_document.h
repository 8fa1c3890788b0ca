#pragma once

#include <string>

#include "platform/graphemes.h"
#include "platform/main_queue.h"
#include "platform/text_document.h"
#include "wayland/key_outbox.h"

namespace fumblo {

// A field the keyboard cannot see (a program without an input-method
// protocol): text goes out as key presses and the context stays unknown. The
// keyboard then rewrites its word only right after its own last edit, never
// after a pause in which the user may have moved the cursor.
//
// The field never tells whether it took a key (a full field refuses what
// comes), so a rewrite by BackSpace could delete a character of its own.
// The Hangul syllable being composed is therefore held back until it can
// change no more: until the next syllable, a word's end or anything else
// begins, or it has been left alone for a moment (a person reaches a button
// or another field no sooner). Composing it takes no BackSpace at all.
class KeysDocument final : public TextDocument {
 public:
  // As long as a syllable is held back when left alone; shorter than a
  // person takes to act on the field's text.
  static constexpr double kHoldAlone = 0.25;

  KeysDocument(KeyOutbox& keys, MainQueue& queue) : keys_(keys), queue_(queue) {}

  void insertText(std::string_view text) override;
  void deleteBackward() override;
  void replaceBackward(size_t count, std::string_view text) override;
  std::optional<std::string> contextBeforeInput() const override { return std::nullopt; }
  bool hasText() const override { return true; }
  void adjustTextPosition(int offset) override;
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override {}

  // The program lost the keyboard to a field that speaks a protocol: the
  // syllable held back goes nowhere (typed now, it would reach that field).
  void leave();
  // The syllable held back, not yet typed.
  const std::string& held() const { return held_; }

 private:
  // Types text composed at the end of the held syllable, holding back its
  // last syllable while a jamo may still rewrite it.
  void compose(const std::string& text);
  void typeHeld();

  KeyOutbox& keys_;
  MainQueue& queue_;
  Graphemes graphemes_;
  std::string held_;
  TaskHandle typeAlone_;
};

}  // namespace fumblo
