/*
 * Lets the keyboard edit a QPlainTextEdit through the TextDocument interface. Qt counts cursor
 * positions in UTF-16 units while graphemes_ works on UTF-8 bytes, so deleting and moving convert
 * between the two. The edit's own cursor is the shared state: each change is made on a copy and
 * handed back with setTextCursor. With edit_ null, edits do nothing, contexts are none and the
 * yes-or-no questions answer false.
 */
#include "qt/plain_text_document.h"

#include <QTextCursor>
#include <algorithm>

namespace fumblo {
namespace {

// The text before the cursor, or before the selection's start.
QString before(const QPlainTextEdit& edit) {
  const QTextCursor cursor = edit.textCursor();
  return edit.toPlainText().left(cursor.selectionStart());
}

}  // namespace

void PlainTextDocument::insertText(std::string_view text) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  // The length is passed because a string_view need not end in a zero byte. A selection is
  // replaced by the insert.
  cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  edit_->setTextCursor(cursor);
}

void PlainTextDocument::deleteBackward() {
  if (!edit_) return;
  if (edit_->textCursor().hasSelection()) {
    QTextCursor cursor = edit_->textCursor();
    cursor.removeSelectedText();
    edit_->setTextCursor(cursor);
    return;
  }
  // Kept in a named string because last is only a view and owns no bytes.
  const std::string head = before(*edit_).toStdString();
  const std::string_view last = graphemes_.last(head);
  if (last.empty()) return;
  // The step back is in UTF-16 units, not bytes: a Hangul syllable such as 가 is 3 bytes but 1
  // unit, and many emoji are 4 bytes and 2 units.
  const qsizetype units = QString::fromUtf8(last.data(), static_cast<qsizetype>(last.size())).size();
  QTextCursor cursor = edit_->textCursor();
  cursor.clearSelection();
  cursor.setPosition(cursor.position() - static_cast<int>(units), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  edit_->setTextCursor(cursor);
}

std::optional<std::string> PlainTextDocument::contextBeforeInput() const {
  if (!edit_) return std::nullopt;
  return before(*edit_).toStdString();
}

std::optional<std::string> PlainTextDocument::contextAfterInput() const {
  if (!edit_) return std::nullopt;
  return edit_->toPlainText().mid(edit_->textCursor().selectionEnd()).toStdString();
}

bool PlainTextDocument::hasSelection() const { return edit_ && edit_->textCursor().hasSelection(); }

bool PlainTextDocument::hasText() const { return edit_ && !edit_->toPlainText().isEmpty(); }

void PlainTextDocument::adjustTextPosition(int offset) {
  if (!edit_) return;
  const QString all = edit_->toPlainText();
  const std::string text = all.toStdString();
  const size_t here = before(*edit_).toStdString().size();
  const auto cuts = graphemes_.boundaries(text);
  // Finds the first cut at or after the cursor. With 가나다 and cuts 0, 3, 6, 9, a cursor after 가 is
  // at byte 3, index 1; offset 1 gives byte 6, which is position 2 in Qt's units. Offsets past
  // either end stop at the first or last cut.
  const auto at = std::lower_bound(cuts.begin(), cuts.end(), here);
  const long index = std::clamp(static_cast<long>(at - cuts.begin()) + offset, 0L,
                                static_cast<long>(cuts.size()) - 1);
  const std::string target = text.substr(0, cuts[static_cast<size_t>(index)]);
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(static_cast<int>(QString::fromStdString(target).size()));
  edit_->setTextCursor(cursor);
}

void PlainTextDocument::advanceToNextInputMode() {
  if (onNextInputMode) onNextInputMode();
}

}  // namespace fumblo
