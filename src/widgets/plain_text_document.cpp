/*
 * Lets the keyboard read and edit a QPlainTextEdit. The keyboard's side counts in UTF-8 bytes and
 * graphemes while Qt's cursor positions count UTF-16 units, so the methods convert between them.
 * Edits are made on a copy of the edit's cursor, which is then set back to move the visible one.
 * Without an edit, the methods here do nothing or report no text.
 */
#include "widgets/plain_text_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace fumblo {
namespace {

// UTF-16 units of context handed to the keyboard: at least kContextBytes.
constexpr int kContextUnits = static_cast<int>(kContextBytes);

// The document's text from one position to another, with line breaks as "\n".
QString textBetween(const QTextDocument& document, int from, int to) {
  // The cursor's constructor wants a mutable document, but this one only selects and reads.
  QTextCursor range(const_cast<QTextDocument*>(&document));
  range.setPosition(from);
  range.setPosition(to, QTextCursor::KeepAnchor);
  QString text = range.selectedText();
  // One unit replaces one unit, so lengths in the result still match document positions.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// The text before the cursor (or the selection's start), its last units only.
QString before(const QPlainTextEdit& edit) {
  const int end = edit.textCursor().selectionStart();
  QString text = textBetween(*edit.document(), std::max(0, end - kContextUnits), end);
  // The window's start may fall inside a surrogate pair; the half left over would not convert to
  // valid UTF-8.
  if (!text.isEmpty() && text.front().isLowSurrogate()) text.remove(0, 1);
  return text;
}

}  // namespace

void PlainTextDocument::insertText(std::string_view text) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  // Inserting replaces the selection, if there is one.
  cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  edit_->setTextCursor(cursor);
}

void PlainTextDocument::deleteBackward() {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor().hasSelection() ? edit_->textCursor() : selectLast(1);
  // Still empty when nothing stands before the cursor: there is nothing to delete.
  if (!cursor.hasSelection()) return;
  cursor.removeSelectedText();
  edit_->setTextCursor(cursor);
}

void PlainTextDocument::replaceBackward(size_t count, std::string_view text) {
  // The direct way below counts back from a bare cursor, so a selection or a count of zero is left
  // to the base class.
  if (!edit_ || count == 0 || edit_->textCursor().hasSelection()) {
    TextDocument::replaceBackward(count, text);
    return;
  }
  // Inserting over a selection is one edit of the document.
  QTextCursor cursor = selectLast(count);
  if (text.empty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  edit_->setTextCursor(cursor);
}

// Selects the last count graphemes before the cursor. Callers must have no selection: the text is
// measured up to the selection's start, but the result is counted back from the cursor's position.
QTextCursor PlainTextDocument::selectLast(size_t count) {
  const std::string head = before(*edit_).toStdString();
  const std::string_view tail = graphemes_.last(head, count);
  // Bytes back to cursor units: "가" is 3 bytes but 1 unit, an emoji outside the basic plane 4
  // bytes and 2 units.
  const qsizetype units = QString::fromUtf8(tail.data(), static_cast<qsizetype>(tail.size())).size();
  QTextCursor cursor = edit_->textCursor();
  cursor.clearSelection();
  cursor.setPosition(cursor.position() - static_cast<int>(units), QTextCursor::KeepAnchor);
  return cursor;
}

std::optional<std::string> PlainTextDocument::contextBeforeInput() const {
  if (!edit_) return std::nullopt;
  return before(*edit_).toStdString();
}

std::optional<std::string> PlainTextDocument::contextAfterInput() const {
  if (!edit_) return std::nullopt;
  const int start = edit_->textCursor().selectionEnd();
  // characterCount() includes the final paragraph separator, which is no text of the user's: "abc"
  // counts 4, so the end is at most 3.
  const int end = std::min(start + kContextUnits, edit_->document()->characterCount() - 1);
  QString text = textBetween(*edit_->document(), start, std::max(start, end));
  // Here the cut is at the far end, so it is a leading half that may be left over.
  if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  return text.toStdString();
}

bool PlainTextDocument::hasSelection() const { return edit_ && edit_->textCursor().hasSelection(); }

bool PlainTextDocument::hasText() const { return edit_ && !edit_->document()->isEmpty(); }

void PlainTextDocument::adjustTextPosition(int offset) {
  if (!edit_) return;
  const QString all = edit_->toPlainText();
  const std::string text = all.toStdString();
  const size_t here = before(*edit_).toStdString().size();
  const auto cuts = graphemes_.boundaries(text);
  const auto at = std::lower_bound(cuts.begin(), cuts.end(), here);
  // Moves by whole graphemes and stops at either end of the text. With cuts 0, 1 and 4 for "a가"
  // and the cursor at byte 4, an offset of -1 gives index 1, and -5 gives index 0.
  const long index = std::clamp(static_cast<long>(at - cuts.begin()) + offset, 0L, static_cast<long>(cuts.size()) - 1);
  const std::string target = text.substr(0, cuts[static_cast<size_t>(index)]);
  QTextCursor cursor = edit_->textCursor();
  // The text up to the chosen cut is measured in UTF-16 units, as the cursor needs; setting the
  // position also drops a selection.
  cursor.setPosition(static_cast<int>(QString::fromStdString(target).size()));
  edit_->setTextCursor(cursor);
}

void PlainTextDocument::advanceToNextInputMode() {
  if (onNextInputMode) onNextInputMode();
}

}  // namespace fumblo
