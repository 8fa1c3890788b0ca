#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "platform/graphemes.h"
#include "platform/main_queue.h"
#include "platform/text_document.h"

namespace fumblo {

// An in-memory host field: UTF-8 text with a cursor (and an optional
// selection) that always sits on character boundaries. It can be switched to
// behave like the less helpful hosts do: context unknown, cut short or
// lagging behind the edits, or a length limit that refuses or trims inserts.
class MemoryTextDocument final : public TextDocument {
 public:
  // The clock is needed only for a lagging context.
  explicit MemoryTextDocument(const MainQueue* clock = nullptr) : clock_(clock) {}

  // TextDocument
  void insertText(std::string_view text) override;
  void deleteBackward() override;
  std::optional<std::string> contextBeforeInput() const override;
  std::optional<std::string> contextAfterInput() const override;
  bool hasSelection() const override { return anchor_ != cursor_; }
  bool reflectsEditsAtOnce() const override { return lag_ <= 0; }
  bool hasText() const override { return !text_.empty(); }
  void adjustTextPosition(int offset) override;
  bool needsInputModeSwitchKey() const override { return needsSwitchKey_; }
  void advanceToNextInputMode() override { ++inputModeSwitches_; }
  bool isPrivate() const override { return private_; }
  bool capitalizesSentences() const override { return capitalizes_; }

  // What the field holds.
  const std::string& text() const { return text_; }
  std::string textBeforeCursor() const { return text_.substr(0, cursor_); }
  size_t cursorByte() const { return cursor_; }
  size_t cursorCharacters() const;

  // Host-side edits, as if the user or the app changed the field.
  void setText(std::string text);                   // cursor goes to the end
  void setCursorCharacters(size_t characterIndex);  // clamps to the end
  // Selects from anchor to cursor (character indices, clamped); the cursor
  // ends at the second.
  void setSelection(size_t anchorCharacter, size_t cursorCharacter);

  // Host behaviours.
  void setContextAbsent(bool absent) { contextAbsent_ = absent; }
  // Report at most this many characters before the cursor (none = all).
  void setContextLimit(std::optional<size_t> characters) { contextLimit_ = characters; }
  // Report the context as it was this many seconds ago (needs a clock).
  void setContextLag(double seconds) { lag_ = seconds; }
  void setNeedsInputModeSwitchKey(bool needs) { needsSwitchKey_ = needs; }
  void setPrivate(bool isPrivate) { private_ = isPrivate; }
  void setCapitalizesSentences(bool capitalizes) { capitalizes_ = capitalizes; }
  // Hold at most this many characters: inserts are trimmed to fit (none = no limit).
  void setMaxLength(std::optional<size_t> characters) { maxLength_ = characters; }

  // Recorded calls.
  int inputModeSwitches() const { return inputModeSwitches_; }
  int insertCalls() const { return insertCalls_; }
  int deleteCalls() const { return deleteCalls_; }

 private:
  void remember();
  void removeSelection();
  size_t selectionStart() const { return std::min(anchor_, cursor_); }
  size_t selectionEnd() const { return std::max(anchor_, cursor_); }
  std::string limited(std::string context, bool keepEnd) const;

  const MainQueue* clock_;
  Graphemes graphemes_;
  std::string text_;
  size_t cursor_ = 0;  // byte offset
  size_t anchor_ = 0;  // byte offset; equal to cursor_ without a selection
  std::optional<size_t> maxLength_;
  bool contextAbsent_ = false;
  std::optional<size_t> contextLimit_;
  double lag_ = 0;
  bool needsSwitchKey_ = false;
  bool private_ = false;
  bool capitalizes_ = true;
  int inputModeSwitches_ = 0;
  int insertCalls_ = 0;
  int deleteCalls_ = 0;
  // Past contexts for the lag: (instant of change, text before cursor after it).
  std::deque<std::pair<Instant, std::string>> past_;
};

}  // namespace fumblo
