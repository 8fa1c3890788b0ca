/*
 * Turns keyboard edits into synthetic Qt events sent synchronously to the focused field. Text
 * operations other than plain insertion begin with a fresh surrounding() snapshot, because no text
 * is cached between calls. Distances are counted in graphemes on UTF-8, then converted to UTF-16
 * units, the measure that commit() and placeCursor() pass on. The field may vanish at any time, so
 * the senders check the guarded pointer first.
 */
#include "widgets/qt_field_document.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <algorithm>

namespace fumblo {
namespace {

// UTF-16 units of context handed to the keyboard: at least kContextBytes.
constexpr int kContextUnits = static_cast<int>(kContextBytes);

// One of these hints is enough to make a field private.
constexpr auto kPrivateHints = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;

// sendEvent returns only after the field has handled the query, so the answer can be read straight
// from the event. A query left unanswered gives an invalid QVariant, which reads as an empty
// string or 0. The field must not be null.
QVariant ask(QObject* field, Qt::InputMethodQuery query) {
  QInputMethodQueryEvent event(query);
  QCoreApplication::sendEvent(field, &event);
  return event.value(query);
}

// Length after conversion to UTF-16: a Hangul syllable is 3 bytes but 1 unit, an emoji such as
// U+1F600 is 4 bytes and 2 units.
int units(std::string_view utf8) {
  return static_cast<int>(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size());
}

}  // namespace

std::optional<QtFieldDocument::Surrounding> QtFieldDocument::surrounding() const {
  if (!field_) return std::nullopt;
  QInputMethodQueryEvent event(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
  QCoreApplication::sendEvent(field_, &event);
  const QVariant text = event.value(Qt::ImSurroundingText);
  if (!text.isValid()) return std::nullopt;
  Surrounding around{text.toString()};
  const auto size = static_cast<int>(around.text.size());
  // Clamping keeps later slicing inside the text whatever the field reports; a missing anchor then
  // counts as no selection.
  around.cursor = std::clamp(event.value(Qt::ImCursorPosition).toInt(), 0, size);
  const QVariant anchor = event.value(Qt::ImAnchorPosition);
  around.anchor = anchor.isValid() ? std::clamp(anchor.toInt(), 0, size) : around.cursor;
  return around;
}

QString QtFieldDocument::textBefore(const Surrounding& around) const {
  const QString head = around.text.left(around.cursor);
  const QString wider = ask(field_, Qt::ImTextBeforeCursor).toString();
  // The wider text is taken only if it ends with the head, so distances back from the cursor mean
  // the same in both: "lo" may grow to "hi\nlo", but not to "hi".
  return wider.size() > head.size() && wider.endsWith(head) ? wider : head;
}

QString QtFieldDocument::textAfter(const Surrounding& around) const {
  const QString tail = around.text.mid(around.cursor);
  const QString wider = ask(field_, Qt::ImTextAfterCursor).toString();
  return wider.size() > tail.size() && wider.startsWith(tail) ? wider : tail;
}

// replaceFrom is relative to the cursor: -2 with length 2 replaces the two units before it.
void QtFieldDocument::commit(const QString& text, int replaceFrom, int replaceLength) {
  if (!field_) return;
  QInputMethodEvent event;
  event.setCommitString(text, replaceFrom, replaceLength);
  QCoreApplication::sendEvent(field_, &event);
}

void QtFieldDocument::placeCursor(int position) {
  if (!field_) return;
  // A selection of length 0 places the cursor and drops any existing selection.
  QInputMethodEvent event(QString(), {{QInputMethodEvent::Selection, position, 0}});
  QCoreApplication::sendEvent(field_, &event);
}

void QtFieldDocument::pressReturn() {
  // Fields give Return their own meaning (a new paragraph, accepting a
  // line): a key press lets them.
  if (!field_) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(field_, &press);
  // Handling the press may have destroyed the field, for example by closing its dialog.
  if (!field_) return;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(field_, &release);
}

void QtFieldDocument::insertText(std::string_view text) {
  // "a\n\nb" becomes commit a, Return, Return, commit b; empty parts send no commit.
  for (size_t start = 0;;) {
    const size_t newline = text.find('\n', start);
    const std::string_view part = text.substr(start, newline == std::string_view::npos ? newline : newline - start);
    if (!part.empty()) commit(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    if (newline == std::string_view::npos) return;
    pressReturn();
    start = newline + 1;
  }
}

void QtFieldDocument::deleteBackward() {
  const auto around = surrounding();
  if (!around) return;
  if (around->anchor != around->cursor) {
    // Fields drop a selection before they apply a replacement: put the
    // cursor at the selection's end, then remove what lay before it.
    const int start = std::min(around->anchor, around->cursor);
    const int end = std::max(around->anchor, around->cursor);
    placeCursor(end);
    // With a selection from 2 to 5 the cursor now stands at 5, and this removes 3 units starting
    // at -3.
    commit(QString(), start - end, end - start);
    return;
  }
  const int length = unitsOfLast(*around, 1);
  // Length is 0 at the very start of the text, and then nothing is sent.
  if (length > 0) commit(QString(), -length, length);
}

void QtFieldDocument::replaceBackward(size_t count, std::string_view text) {
  // Return keys and a selection need their own steps.
  const auto around = count > 0 && text.find('\n') == std::string_view::npos ? surrounding() : std::nullopt;
  if (!around || around->anchor != around->cursor) {
    TextDocument::replaceBackward(count, text);
    return;
  }
  const int length = unitsOfLast(*around, count);
  // Removal and insertion travel in one event, so the field never shows the state between them.
  commit(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), -length, length);
}

int QtFieldDocument::unitsOfLast(const Surrounding& around, size_t count) const {
  QString head = textBefore(around);
  head = head.right(kContextUnits);  // the last few characters are all that matter
  // The cut can split a surrogate pair, and a lone low half has no valid UTF-8 form.
  if (!head.isEmpty() && head.front().isLowSurrogate()) head.remove(0, 1);
  const std::string before = head.toStdString();
  return units(graphemes_.last(before, count));
}

std::optional<std::string> QtFieldDocument::contextBeforeInput() const {
  const auto around = surrounding();
  if (!around) return std::nullopt;
  // Context stops where the selection starts, whichever end the cursor is on.
  const int end = std::min(around->cursor, around->anchor);
  const int start = std::max(0, end - kContextUnits);
  QString text = around->text.mid(start, end - start);
  if (!text.isEmpty() && text.front().isLowSurrogate()) text.remove(0, 1);
  return text.toStdString();
}

std::optional<std::string> QtFieldDocument::contextAfterInput() const {
  const auto around = surrounding();
  if (!around) return std::nullopt;
  QString text = around->text.mid(std::max(around->cursor, around->anchor), kContextUnits);
  // Here the cut is at the far end, so the half that may be left over is a high surrogate.
  if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  return text.toStdString();
}

bool QtFieldDocument::hasSelection() const {
  const auto around = surrounding();
  return around && around->anchor != around->cursor;
}

bool QtFieldDocument::hasText() const {
  const auto around = surrounding();
  if (!around) return false;
  // An empty paragraph still counts as having text when its neighbours hold some.
  return !around->text.isEmpty() || !textBefore(*around).isEmpty() || !textAfter(*around).isEmpty();
}

void QtFieldDocument::adjustTextPosition(int offset) {
  const auto around = surrounding();
  if (!around || offset == 0) return;
  // Positions are relative to the surrounding text; a move past its edges
  // reaches into the neighbouring paragraphs.
  int delta = 0;
  if (offset < 0) {
    const std::string before = textBefore(*around).toStdString();
    const auto cuts = graphemes_.boundaries(before);
    // Steps stop at the edge of the known text. For "abc" with cuts 0, 1, 2, 3 and offset -2, the
    // tail from cut 1 is "bc", so delta is -2. There must be at least one cut even for empty text,
    // or the subtraction wraps.
    const size_t steps = std::min(static_cast<size_t>(-static_cast<long>(offset)), cuts.size() - 1);
    delta = -units(std::string_view(before).substr(cuts[cuts.size() - 1 - steps]));
  } else {
    const std::string after = textAfter(*around).toStdString();
    const auto cuts = graphemes_.boundaries(after);
    const size_t steps = std::min(static_cast<size_t>(offset), cuts.size() - 1);
    delta = units(std::string_view(after).substr(0, cuts[steps]));
  }
  // The move is measured from the cursor, not the anchor, and collapses a selection.
  placeCursor(around->cursor + delta);
}

void QtFieldDocument::advanceToNextInputMode() {
  if (onNextInputMode) onNextInputMode();
}

// Without a field no hints are set, so isPrivate() is false and capitalizesSentences() is true.
Qt::InputMethodHints QtFieldDocument::hints() const {
  return field_ ? Qt::InputMethodHints(ask(field_, Qt::ImHints).toInt()) : Qt::InputMethodHints();
}

bool QtFieldDocument::isPrivate() const { return (hints() & kPrivateHints) != 0; }

bool QtFieldDocument::capitalizesSentences() const { return !(hints() & Qt::ImhNoAutoUppercase); }

}  // namespace fumblo
