#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fumblo {

// The text field the keyboard types into, as the host lets the keyboard see
// it. Edits happen at the cursor and take effect in call order; with text
// selected, an insert replaces the selection and a deleteBackward removes
// it. The context before the cursor may be unknown (none: the field does not
// tell, which is not the same as an empty field), may lag behind the
// keyboard's own edits for a moment and may be cut short at its start.
class TextDocument {
 public:
  virtual ~TextDocument() = default;

  virtual void insertText(std::string_view text) = 0;
  // Removes one user-perceived character before the cursor.
  virtual void deleteBackward() = 0;
  // The text before the cursor (before the selection's start); none when the
  // field does not tell.
  virtual std::optional<std::string> contextBeforeInput() const = 0;
  // The text after the cursor (after the selection's end); none when the
  // field does not tell. May be cut short at its end.
  virtual std::optional<std::string> contextAfterInput() const { return std::nullopt; }
  // Whether text is selected in the field.
  virtual bool hasSelection() const { return false; }
  // Whether the context shows the keyboard's own edits as soon as they are
  // made; a field that answers at once can be checked right after each edit.
  virtual bool reflectsEditsAtOnce() const { return false; }
  virtual bool hasText() const = 0;
  // Moves the cursor by user-perceived characters (negative = left).
  virtual void adjustTextPosition(int offset) = 0;
  // Whether the keyboard must offer its own key to reach the next keyboard.
  virtual bool needsInputModeSwitchKey() const = 0;
  virtual void advanceToNextInputMode() = 0;
  // Whether the field holds something private (a password, a one-time code):
  // the keyboard then types into it but keeps and learns nothing from it.
  virtual bool isPrivate() const { return false; }
  // Whether the field wants a capital letter at the start of a sentence.
  virtual bool capitalizesSentences() const { return true; }
};

}  // namespace fumblo
