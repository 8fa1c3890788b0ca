#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace fumblo {

// The context a document hands the keyboard is a bounded tail (and head) of
// the text around the cursor: the keyboard needs only the word being typed
// and a little before it, so no keystroke costs more in a long field.
inline constexpr size_t kContextBytes = 1024;

// The last at most maxBytes of UTF-8 text, starting on a code point.
inline std::string_view utf8Tail(std::string_view text, size_t maxBytes = kContextBytes) {
  if (text.size() <= maxBytes) return text;
  return text.substr(codePointBoundaryAfter(text, text.size() - maxBytes));
}

// The first at most maxBytes of UTF-8 text, ending before a code point.
inline std::string_view utf8Head(std::string_view text, size_t maxBytes = kContextBytes) {
  if (text.size() <= maxBytes) return text;
  return text.substr(0, codePointBoundaryBefore(text, maxBytes));
}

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
  // Replaces the last count user-perceived characters before the cursor with
  // text: what count deleteBackward calls and an insertText do, as one edit
  // where the field allows it, so that it lays out and redraws once.
  virtual void replaceBackward(size_t count, std::string_view text) {
    for (size_t i = 0; i < count; ++i) deleteBackward();
    if (!text.empty()) insertText(text);
  }
  // The text before the cursor (before the selection's start), at least its
  // last kContextBytes when there are that many; none when the field does
  // not tell.
  virtual std::optional<std::string> contextBeforeInput() const = 0;
  // The text after the cursor (after the selection's end), at least its
  // first kContextBytes; none when the field does not tell.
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
  // Whether the field has shown the keyboard's last edit typed at a cursor
  // of its own, not where the keyboard thought it was (the user had moved
  // it and the field said so only now): the edit stands, the text around it
  // is another.
  virtual bool lastEditLandedElsewhere() const { return false; }
};

}  // namespace fumblo
