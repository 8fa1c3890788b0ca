/*
 * Keeps a text and a cursor in memory; the cursor is a byte offset, while callers move and count
 * in graphemes. Edits and cursor moves call remember() before they change anything, and
 * contextBeforeInput() reads those saved states to answer as a host that lags behind.
 */
#include "platform/memory_text_document.h"

#include <algorithm>

namespace fumblo {

void MemoryTextDocument::insertText(std::string_view text) {
  ++insertCalls_;
  remember();
  text_.insert(cursor_, text);
  cursor_ += text.size();
}

void MemoryTextDocument::deleteBackward() {
  ++deleteCalls_;
  // A delete at the start still counts as a call but saves no state.
  if (cursor_ == 0) return;
  remember();
  const std::string_view before(text_.data(), cursor_);
  const size_t size = graphemes_.last(before).size();
  text_.erase(cursor_ - size, size);
  cursor_ -= size;
}

std::optional<std::string> MemoryTextDocument::contextBeforeInput() const {
  if (contextAbsent_) return std::nullopt;
  std::string context = textBeforeCursor();
  if (lag_ > 0 && clock_) {
    // The oldest change still inside the lag window shows what the host saw
    // before it.
    const Instant seenAt = clock_->now() - lag_;
    // With lag 2 and now 10, changes at 7 and 9 give the text saved at 9: the first change has
    // been seen, the second not yet.
    for (const auto& [at, before] : past_) {
      if (at > seenAt) {
        context = before;
        break;
      }
    }
  }
  if (contextLimit_) {
    const auto cuts = graphemes_.boundaries(context);
    const size_t chars = cuts.size() - 1;
    // With 5 characters and a limit of 3, cuts[2] is where the last 3 begin.
    if (chars > *contextLimit_) context = context.substr(cuts[chars - *contextLimit_]);
  }
  return context;
}

void MemoryTextDocument::adjustTextPosition(int offset) {
  const auto cuts = graphemes_.boundaries(text_);
  // A cursor inside a grapheme counts from the next boundary.
  const auto here = std::lower_bound(cuts.begin(), cuts.end(), cursor_);
  const long index = static_cast<long>(here - cuts.begin());
  const long target = std::clamp(index + offset, 0L, static_cast<long>(cuts.size()) - 1);
  remember();
  cursor_ = cuts[static_cast<size_t>(target)];
}

size_t MemoryTextDocument::cursorCharacters() const {
  return graphemes_.count(std::string_view(text_.data(), cursor_));
}

void MemoryTextDocument::setText(std::string text) {
  remember();
  text_ = std::move(text);
  cursor_ = text_.size();
}

void MemoryTextDocument::setCursorCharacters(size_t characterIndex) {
  const auto cuts = graphemes_.boundaries(text_);
  remember();
  cursor_ = cuts[std::min(characterIndex, cuts.size() - 1)];
}

void MemoryTextDocument::remember() {
  if (!clock_ || lag_ <= 0) return;
  const Instant now = clock_->now();
  past_.emplace_back(now, textBeforeCursor());
  while (!past_.empty() && past_.front().first < now - lag_) past_.pop_front();
}

}  // namespace fumblo
