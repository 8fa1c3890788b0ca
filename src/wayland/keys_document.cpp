/*
 * Turns edits into key presses through the outbox while keeping the last composable grapheme in
 * held_. Insertions and rewrites within held_ go through compose, which types what precedes the
 * new last grapheme; edits that reach past held_ or move the cursor call typeHeld first, so its
 * text goes out before their keys.
 */
#include "wayland/keys_document.h"

#include <cstdlib>

#include "wayland/field_text.h"

namespace fumblo {

void KeysDocument::insertText(std::string_view text) { compose(held_ + std::string(text)); }

void KeysDocument::deleteBackward() {
  if (!held_.empty()) {
    held_.resize(held_.size() - graphemes_.last(held_).size());
    if (held_.empty()) typeAlone_.cancel();
    return;
  }
  keys_.press(NamedKey::backspace);
}

void KeysDocument::replaceBackward(size_t count, std::string_view text) {
  // Within the held syllable: rewritten before it is typed. Reaching into
  // typed text: BackSpace keys, then the text.
  if (count > 0 && !held_.empty() && graphemes_.boundaries(held_).size() - 1 >= count) {
    std::string rest = held_;
    for (size_t i = 0; i < count; ++i) rest.resize(rest.size() - graphemes_.last(rest).size());
    compose(rest + std::string(text));
    return;
  }
  // count includes the held text, so that must be typed before the characters to replace are
  // counted back from the cursor.
  typeHeld();
  TextDocument::replaceBackward(count, text);
}

void KeysDocument::adjustTextPosition(int offset) {
  if (offset == 0) return;
  typeHeld();
  for (int step = 0; step < std::abs(offset); ++step) keys_.press(offset < 0 ? NamedKey::left : NamedKey::right);
}

void KeysDocument::leave() {
  held_.clear();
  typeAlone_.cancel();
}

void KeysDocument::compose(const std::string& text) {
  const std::string_view last = graphemes_.last(text);
  if (!composable(last)) {
    held_.clear();
    typeAlone_.cancel();
    keys_.type(text);
    return;
  }
  // With 한 held, inserting 그 gives 한그: 한 is typed, 그 is held, and the 0.25 s start anew.
  const std::string_view done = std::string_view(text).substr(0, text.size() - last.size());
  if (!done.empty()) keys_.type(done);
  held_ = std::string(last);
  typeAlone_ = queue_.after(kHoldAlone, [this] { typeHeld(); });
}

void KeysDocument::typeHeld() {
  typeAlone_.cancel();
  if (held_.empty()) return;
  keys_.type(held_);
  held_.clear();
}

}  // namespace fumblo
