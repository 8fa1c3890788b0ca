#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphemes.h"
#include "platform/text_document.h"
#include "wayland/key_outbox.h"

namespace fumblo {

// The requests of an input method to the field that has the focus.
class InputMethodChannel {
 public:
  virtual ~InputMethodChannel() = default;
  virtual void commitString(const std::string& text) = 0;
  // Applies the requests made since the last commit, all at once.
  virtual void commit() = 0;
};

// What a field said about itself, as its input method hears it.
struct FieldState {
  // The field's text around the cursor; none when it does not tell.
  std::optional<std::string> text;
  uint32_t cursor = 0;  // UTF-8 byte offsets into text
  uint32_t anchor = 0;
  uint32_t hint = 0;     // text-input content hints
  uint32_t purpose = 0;  // text-input content purpose
};

// The field that has the focus, reached through the Wayland input-method
// protocol: the field tells its surrounding text now and then, edits go out
// as commits. The field answers each commit later, so the document keeps
// what the field will hold once it has applied the keyboard's edits, and
// takes the field's word when an answer matches none of them (the user or
// the program changed the text). A field that answers late or never still
// gets every edit, in order. Keys the field gives a meaning of its own
// (Return, BackSpace, moving the cursor) go through the virtual keyboard, in
// order with the commits.
class InputMethodDocument final : public TextDocument {
 public:
  // Predicted states kept for a field that does not answer.
  static constexpr size_t kMaxUnanswered = 64;
  // How long requests wait for a field to answer a key before they go anyway.
  static constexpr double kKeyAnswerWait = 0.25;

  InputMethodDocument(InputMethodChannel& channel, KeyOutbox& keys) : channel_(channel), keys_(keys) {}

  // A state the field sent (with the input method's done event).
  void fieldSaid(const FieldState& state);
  // A new field: nothing predicted any more, and nothing still waiting to
  // be sent to the field before it is sent to this one.
  void reset(const FieldState& state);
  // The field lost the focus: edits still waiting for it are dropped.
  void leave();

  void insertText(std::string_view text) override;
  void deleteBackward() override;
  std::optional<std::string> contextBeforeInput() const override;
  std::optional<std::string> contextAfterInput() const override;
  bool hasSelection() const override;
  bool reflectsEditsAtOnce() const override { return true; }
  bool hasText() const override;
  void adjustTextPosition(int offset) override;
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override {}
  bool isPrivate() const override;
  bool capitalizesSentences() const override;

  size_t unanswered() const { return predicted_.size(); }

 private:
  // The text around the cursor, split where the field's selection lies.
  struct Around {
    std::string before, selected, after;
    bool operator==(const Around&) const = default;
  };
  static std::optional<Around> split(const FieldState& state);
  static bool sameAround(const Around& field, const Around& predicted);
  // What the field shows once it applied everything sent.
  const std::optional<Around>& current() const { return predicted_.empty() ? known_ : predicted_.back(); }
  void predict(std::optional<Around> next);
  // A key, then nothing more until the field has answered it.
  void pressKey(NamedKey key, std::optional<Around> next);
  void answered(size_t count);

  InputMethodChannel& channel_;
  KeyOutbox& keys_;
  Graphemes graphemes_;
  FieldState state_;
  std::optional<Around> known_;
  std::deque<std::optional<Around>> predicted_;
  uint64_t made_ = 0;      // predictions made
  uint64_t answered_ = 0;  // of those, answered (or given up on)

};

}  // namespace fumblo
