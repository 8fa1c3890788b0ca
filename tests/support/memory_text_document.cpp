/*
 * Backs an editable text field with one UTF-8 string and two byte offsets, the cursor and the
 * selection anchor. Edits move both offsets together except in setSelection(), so equal offsets
 * mean no selection. Character counts and indices are turned into bytes through the grapheme
 * boundary list, which keeps cuts off the middle of a character. Edits call remember() before they
 * touch the text, and contextBeforeInput() reads those saved states to answer as a lagging host
 * would.
 */
#include "support/memory_text_document.h"

#include <algorithm>

namespace fumblo {

// The selection goes first, so the characters it held free up room under the length limit.
void MemoryTextDocument::insertText(std::string_view text) {
  ++insertCalls_;
  remember();
  removeSelection();
  // With a limit of 5 and 4 characters held, room is 1, so inserting "ab" with cuts {0, 1, 2}
  // keeps the bytes up to cuts[1], "a". The inner min keeps the unsigned subtraction from wrapping
  // when the field already holds more than the limit.
  if (maxLength_) {
    // Like a field with a length limit: keep the characters that fit.
    const size_t room = *maxLength_ - std::min(*maxLength_, graphemes_.count(text_));
    const auto cuts = graphemes_.boundaries(text);
    text = text.substr(0, cuts[std::min(room, cuts.size() - 1)]);
  }
  text_.insert(cursor_, text);
  cursor_ += text.size();
  anchor_ = cursor_;
}

void MemoryTextDocument::removeSelection() {
  const size_t start = selectionStart();
  text_.erase(start, selectionEnd() - start);
  cursor_ = anchor_ = start;
}

// A call counts even when it deletes nothing, as at the start of the field. With a selection, only
// the selection goes.
void MemoryTextDocument::deleteBackward() {
  ++deleteCalls_;
  if (hasSelection()) {
    remember();
    removeSelection();
    return;
  }
  if (cursor_ == 0) return;
  remember();
  const std::string_view before(text_.data(), cursor_);
  const size_t size = graphemes_.last(before).size();
  text_.erase(cursor_ - size, size);
  cursor_ -= size;
  anchor_ = cursor_;
}

std::optional<std::string> MemoryTextDocument::contextBeforeInput() const {
  if (contextAbsent_) return std::nullopt;
  std::string context(utf8Tail(std::string_view(text_).substr(0, selectionStart())));
  if (lag_ > 0 && clock_) {
    // The oldest change still inside the lag window shows what the host saw
    // before it.
    const Instant seenAt = clock_->now() - lag_;
    // With a lag of 0.5 at time 10, seenAt is 9.5. Given changes at 9.2 and 9.8, the entry of 9.8
    // is taken, because it holds the text from before that change. With no change after seenAt,
    // the current context stands.
    for (const auto& [at, before] : past_) {
      if (at > seenAt) {
        context = before;
        break;
      }
    }
  }
  return limited(std::move(context), true);
}

std::optional<std::string> MemoryTextDocument::contextAfterInput() const {
  if (contextAbsent_) return std::nullopt;
  return limited(std::string(utf8Head(std::string_view(text_).substr(selectionEnd()))), false);
}

std::string MemoryTextDocument::limited(std::string context, bool keepEnd) const {
  if (!contextLimit_) return context;
  const auto cuts = graphemes_.boundaries(context);
  const size_t chars = cuts.size() - 1;
  if (chars <= *contextLimit_) return context;
  // For 5 characters and a limit of 2, keeping the end starts at cuts[3], and keeping the start
  // stops at cuts[2].
  return keepEnd ? context.substr(cuts[chars - *contextLimit_]) : context.substr(0, cuts[*contextLimit_]);
}

void MemoryTextDocument::adjustTextPosition(int offset) {
  const auto cuts = graphemes_.boundaries(text_);
  // A cursor that is not on a boundary counts as being at the next one. The clamp then stops moves
  // at either end of the text.
  const auto here = std::lower_bound(cuts.begin(), cuts.end(), cursor_);
  const long index = static_cast<long>(here - cuts.begin());
  const long target = std::clamp(index + offset, 0L, static_cast<long>(cuts.size()) - 1);
  remember();
  cursor_ = anchor_ = cuts[static_cast<size_t>(target)];
}

size_t MemoryTextDocument::cursorCharacters() const {
  return graphemes_.count(std::string_view(text_.data(), cursor_));
}

void MemoryTextDocument::setText(std::string text) {
  remember();
  text_ = std::move(text);
  cursor_ = anchor_ = text_.size();
}

void MemoryTextDocument::setCursorCharacters(size_t characterIndex) {
  const auto cuts = graphemes_.boundaries(text_);
  remember();
  cursor_ = anchor_ = cuts[std::min(characterIndex, cuts.size() - 1)];
}

void MemoryTextDocument::setSelection(size_t anchorCharacter, size_t cursorCharacter) {
  const auto cuts = graphemes_.boundaries(text_);
  remember();
  anchor_ = cuts[std::min(anchorCharacter, cuts.size() - 1)];
  cursor_ = cuts[std::min(cursorCharacter, cuts.size() - 1)];
}

// Must run before the edit, since the entry has to hold the old text. Entries that have left the
// lag window are dropped from the front, which works because they are added in time order.
void MemoryTextDocument::remember() {
  if (!clock_ || lag_ <= 0) return;
  const Instant now = clock_->now();
  past_.emplace_back(now, std::string(utf8Tail(std::string_view(text_).substr(0, cursor_))));
  while (!past_.empty() && past_.front().first < now - lag_) past_.pop_front();
}

}  // namespace fumblo
