#include "wayland/surrounding_text_document.h"

#include <utility>

#include "wayland/content_purpose.h"
#include "wayland/field_answers.h"

namespace fumblo {
namespace {

// How long a text is, in characters: what a trace shows of it.
std::string length(std::string_view text) { return std::to_string(codePoints(text).size()); }
std::string lengths(const std::optional<TextAround>& around) {
  if (!around) return "untold";
  return length(around->before) + "|" + length(around->selected) + "|" + length(around->after);
}

}  // namespace

void SurroundingTextDocument::reset(const FieldState& state) {
  leave();
  state_ = state;
  // Nothing is owed by the new field, and nothing of the last one's ways is
  // taken for it.
  clock_.reset();
  pace_.reset();
  prediction_.reset(splitAtSelection(state));
  masked_ = prediction_.known() && masked(*state.text);
}

void SurroundingTextDocument::leave() {
  ++fieldsLeft_;
  clearsOwed_ = 0;
  partDeleted_.reset();
  keys_.dropQueued();
  answered(unanswered());
  probe_.cancel();
  preedit_.forget();  // the field that showed it is gone
  idleCommit_.cancel();
}

void SurroundingTextDocument::answered(size_t count) {
  prediction_.answer(count);
  keys_.release(prediction_.answered());
}

bool SurroundingTextDocument::fieldSaid(const FieldState& state) {
  landedElsewhere_ = false;
  state_ = state;
  clock_.told();
  std::optional<Around> said = splitAtSelection(state);
  if (said && masked(*state.text)) masked_ = true;
  if (said) {
    // The answer to one of the keyboard's edits: the later ones are still on
    // their way. Only what was sent can be answered (a key held back may
    // lead to the text the field still holds).
    const size_t sent = prediction_.sentWaiting();
    const AnswerReading reading(prediction_, preedit_.recent(), !preedit_.empty(), masked_);
    if (const auto applied = reading.applied(*said, sent)) {
      const auto& predicted = prediction_.waiting()[applied->count - 1];
      const char* how = applied->how == ToldAs::exactly         ? " applied"
                        : applied->how == ToldAs::cursorLagging ? " applied, cursor lags"
                                                                : " applied, told otherwise";
      trace("told " + lengths(said) + ": edit " + std::to_string(applied->count) + " of " +
            std::to_string(unanswered()) + how);
      if (applied->how == ToldAs::exactly) {
        const bool confirmsAnEdit = !prediction_.known() || !sameAround(*said, *prediction_.known());
        clearsOwed_ = 0;  // anything owed before was answered
        // The keyboard's own text stands for the field's where they differ
        // in nothing the keyboard looks at (the spaces after the cursor).
        prediction_.setKnown(predicted);
        answered(applied->count);
        if (confirmsAnEdit) answeredPromptly();
        return false;
      }
      // Text the keyboard typed, told differently: the keyboard's own text
      // stands for the field's.
      if (applied->how == ToldAs::cursorLagging) answeredLate();
      prediction_.setKnown(predicted);
      answered(applied->count);
      return false;
    }
    if (deletedOnlyPart(*said, sent)) return false;
    if (committedElsewhere(*said, sent)) {
      trace("told " + lengths(said) + ": the commit went in at another cursor");
      prediction_.setKnown(said);
      answered(1);
      landedElsewhere_ = true;
      return true;
    }
    // The text the field last told, told again: no news, and the edits on
    // their way still count.
    if (reading.unchanged(*said)) {
      trace("told " + lengths(said) + ": unchanged, " + std::to_string(unanswered()) + " waiting");
      if (unanswered() == 0) return false;
      // The answer to the preedit taken away shows the text without it; a
      // preedit told as text is an answer from before.
      if (clearsOwed_ > 0 && sameAround(withPlainSpaces(*said), withPlainSpaces(*prediction_.known()))) {
        --clearsOwed_;
        return false;
      }
      // Said again and again while a deletion waits, the unchanged text
      // means the field refused the edit (it is full, or it filters what it
      // takes): see confirmBeforeDeleting.
      // A field that answers late tells its text unchanged anyway (a
      // browser answers one request behind): that is no refusal.
      if (deletionWaits() && !pace_.late()) ++unchangedAnswers_;
      answeredLate();
      return false;
    }
    // A text the field told before the last one, told again while edits
    // are on their way: a browser's stale answer, no news (and no refusal).
    if (reading.former(*said) && unanswered() > 0) {
      trace("told " + lengths(said) + ": a former text, " + std::to_string(unanswered()) + " waiting");
      answeredLate();
      return false;
    }
  }
  // Anything else is the field's own change and counts as is. A BackSpace
  // waiting to delete what the keyboard typed was made for a text the field
  // does not hold: it goes nowhere, nor does what follows it.
  const bool told = said.has_value();
  trace("told " + lengths(said) + ": the field's own text, " + std::to_string(unanswered()) + " waiting, expected " +
        lengths(current()) + (deletionWaits() ? ", BackSpace dropped" : ""));
  prediction_.setKnown(std::move(said));
  if (deletionWaits()) {
    contradicted();
    return told;
  }
  answered(unanswered());
  return told;
}

void SurroundingTextDocument::contradicted() {
  // Edits still waiting were made for text the field does not hold: sent,
  // a BackSpace among them would delete the field's own text.
  keys_.dropQueued();
  answered(unanswered());
}

void SurroundingTextDocument::answeredLate() {
  if (pace_.answeredLate(prediction_.answered())) trace("the field answers late");
}

void SurroundingTextDocument::answeredPromptly() {
  if (!pace_.answeredPromptly(isPrivate())) return;
  trace("the field answers promptly");
  // Committed now, the syllable is rewritten like any other from here on.
  commitPreedit();
}

bool SurroundingTextDocument::deletionWaits() const {
  return keys_.holding() && deletionTicket_ > prediction_.answered();
}

void SurroundingTextDocument::confirmBeforeDeleting() {
  deletionTicket_ = prediction_.made();
  unchangedAnswers_ = 0;
  // A field that refuses the edit says its text stayed unchanged each time
  // it is asked. One that said so once and then fell silent is busy (a
  // browser under load first answers a commit with its text from before
  // it): it is waited for like a field known to answer in time.
  auto refusal = clock_.unlessStalled(
      kConfirmWait, [this] { return answersInTime() || unchangedAnswers_ > 0; },
      [this] {
        // A field that told its text unchanged refused what the BackSpace
        // would delete; one that said nothing may just be slow.
        if (unchangedAnswers_ == 0) return KeyOutbox::OnTimeout::proceed;
        trace("BackSpace refused: the text stayed unchanged");
        contradicted();
        return KeyOutbox::OnTimeout::drop;
      });
  keys_.barrier(prediction_.made(), kConfirmWait, std::move(refusal));
  askWhileHeld();
}

bool SurroundingTextDocument::answersInTime() const {
  // Only a field that has told its current text in time, again and again,
  // is known to answer: a silence from a field that answers late or only
  // now and then (browsers) tells nothing.
  return prediction_.known() && pace_.prompt();
}

void SurroundingTextDocument::askWhileHeld() {
  // An empty commit changes nothing, but the field tells its text again:
  // a browser that answered with its text from before an edit tells the
  // text with it a moment later.
  probe_ = queue_.after(AnswerClock::kAskEvery, [this] {
    if (!keys_.holding() || unanswered() == 0) return;
    requested();  // first: the field may answer at once
    channel_.commit();
    askWhileHeld();
  });
}

void SurroundingTextDocument::sentUpTo(uint64_t ticket) {
  prediction_.sentUpTo(ticket);
  keys_.release(prediction_.answered());
}

void SurroundingTextDocument::pressKey(NamedKey key, std::optional<Around> next) {
  static constexpr const char* kNames[] = {"BackSpace", "Return", "Left", "Right", "Up", "Down", "Tab"};
  trace(std::string("key ") + kNames[static_cast<int>(key)] + ", expecting " + lengths(next));
  keys_.press(key);
  prediction_.predict(std::move(next));
  const uint64_t ticket = prediction_.made();
  pace_.keyMade(ticket);
  keys_.run([this, ticket] {
    sentUpTo(ticket);
    requested();
  });
  auto otherwise = clock_.unlessStalled(
      kKeyAnswerWait, [this] { return answersInTime(); }, [] { return KeyOutbox::OnTimeout::proceed; });
  keys_.barrier(ticket, kKeyAnswerWait, [this, ticket, otherwise = std::move(otherwise)] {
    // A BackSpace pressed again meanwhile is waited for in its turn.
    if (partDeleted_ && partDeleted_->ticket == ticket && std::exchange(partDeleted_->pressedAgain, false)) {
      return KeyOutbox::OnTimeout::wait;
    }
    return otherwise();
  });
  askWhileHeld();
}

void SurroundingTextDocument::send(std::string committed, std::string preedit) {
  if (committed.empty() && preedit == preedit_.text()) return;
  // Where each request applies as it comes, a commit while a preedit shows
  // replaces it in some fields (Firefox's editable elements then begin the
  // next preedit over the committed text): the preedit goes first.
  const bool clearFirst = channel_.appliesEachRequest() && !committed.empty() && !preedit_.empty();
  preedit_.show(std::move(preedit));
  trace("commit " + length(committed) + ", preedit " + length(preedit_.text()));
  if (!committed.empty()) {
    // Predicted first: the field may answer while the request goes out.
    std::optional<Around> next = current();
    if (next) {
      next->before += committed;
      next->selected.clear();
    }
    prediction_.predict(std::move(next));
    pace_.commitMade(prediction_.made());
    lastCommitAdded_ = prediction_.made();
    lastCommitted_ = committed;
  }
  keys_.run([this, committed, preedit = preedit_.text(), ticket = prediction_.made(), clearFirst] {
    sentUpTo(ticket);
    if (clearFirst) {
      ++clearsOwed_;
      channel_.setPreedit("");
    }
    if (!committed.empty()) channel_.commitString(committed);
    channel_.setPreedit(preedit);
    requested();  // first: the field may answer at once
    channel_.commit();
  });
  if (preedit_.empty()) {
    idleCommit_.cancel();
  } else {
    idleCommit_ = queue_.after(kPreeditCommitAfter, [this] { commitPreeditIfStillFocused(); });
  }
}

void SurroundingTextDocument::commitPreeditIfStillFocused() {
  // The field may have lost the focus a moment ago, its deactivation not yet
  // read: a commit now would reach the next field (compositors give a commit
  // to whichever field has the focus). The compositor answers a round trip
  // only after the events it sent before, a deactivation among them.
  keys_.whenCompositorCaughtUp([this, field = fieldsLeft_] {
    if (field != fieldsLeft_) return;
    if (!preedit_.empty()) trace("a syllable left alone");
    commitPreedit();
  });
}

void SurroundingTextDocument::commitPreedit() {
  if (!preedit_.empty()) send(preedit_.text(), "");
}

void SurroundingTextDocument::insertText(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t newline = text.find('\n', start);
    const std::string piece(text.substr(start, newline == std::string_view::npos ? text.npos : newline - start));
    if (!piece.empty()) compose(preedit_.text() + piece);
    if (newline == std::string_view::npos) break;
    commitPreedit();
    // Fields give Return a meaning of their own (a new line, sending a form).
    std::optional<Around> next = current();
    if (next) {
      next->before += '\n';
      next->selected.clear();
    }
    pressKey(NamedKey::enter, std::move(next));
    start = newline + 1;
  }
}

void SurroundingTextDocument::deleteBackward() {
  if (auto rest = preedit_.without(1, graphemes_)) {
    send("", std::move(*rest));
    return;
  }
  // The field's own BackSpace, not a request to delete surrounding bytes:
  // some toolkits count that request in characters, not bytes, and would
  // delete more than one syllable. A field that answers promptly first shows
  // that it took what the key would delete: one that refused it answers with
  // its text unchanged, and the key never goes.
  if (prediction_.known() && unanswered() > 0) confirmBeforeDeleting();
  std::optional<Around> next = current();
  std::string deleted;
  if (next) {
    if (!next->selected.empty()) {
      next->selected.clear();
    } else {
      deleted = graphemes_.last(next->before);
      next->before.resize(next->before.size() - deleted.size());
    }
  }
  pressKey(NamedKey::backspace, std::move(next));
  // Some fields (Firefox) take a sequence of emoji joined into one apart,
  // a code point or a member at a time.
  if (codePoints(deleted).size() > 1) {
    partDeleted_ = PartDeletion{prediction_.made(), deleted, codePoints(deleted).size()};
  }
}

bool SurroundingTextDocument::committedElsewhere(const Around& said, size_t sent) const {
  const auto& known = prediction_.known();
  // Only a field that tells its whole text promptly shows this for sure.
  if (sent != 1 || unanswered() != 1 || !known || !pace_.prompt() || masked_) return false;
  if (lastCommitAdded_ != prediction_.answered() + 1 || lastCommitted_.empty() || !said.selected.empty()) {
    return false;
  }
  if (!said.before.ends_with(lastCommitted_)) return false;
  const std::string_view rest = std::string_view(said.before).substr(0, said.before.size() - lastCommitted_.size());
  if (rest == known->before) return false;  // at the cursor the keyboard knew
  return std::string(rest) + said.after == known->before + known->selected + known->after && known->selected.empty();
}

bool SurroundingTextDocument::deletedOnlyPart(const Around& said, size_t sent) {
  // Only the BackSpace sent last, with nothing sent behind it, may be
  // followed by another at once.
  if (!partDeleted_ || sent == 0 || partDeleted_->ticket != prediction_.answered() + sent) return false;
  const size_t points = codePoints(partDeleted_->grapheme).size();
  const auto& predicted = prediction_.waiting()[sent - 1];
  if (!predicted || !keys_.holding()) return false;
  const Around plainSaid = withPlainSpaces(said);
  for (size_t count = 1; count < points; ++count) {
    Around rest = *predicted;
    rest.before += partDeleted_->grapheme.substr(0, utf8Prefix(partDeleted_->grapheme, count));
    if (!sameAround(plainSaid, withPlainSpaces(rest))) continue;
    prediction_.setKnown(said);
    answered(sent - 1);
    // The same part told again (the field was asked meanwhile) is no news.
    if (count >= partDeleted_->left) return true;
    trace("told " + lengths(said) + ": the BackSpace deleted only part of a character");
    partDeleted_->left = count;
    keys_.pressAhead(NamedKey::backspace);
    partDeleted_->pressedAgain = true;
    return true;
  }
  return false;
}

void SurroundingTextDocument::replaceBackward(size_t count, std::string_view text) {
  // Within the preedit: one update of it. Reaching into committed text, or
  // a new line: BackSpace keys and commits as usual.
  const auto rest = preedit_.without(count, graphemes_);
  if (text.find('\n') != std::string_view::npos || !rest) {
    TextDocument::replaceBackward(count, text);
    return;
  }
  compose(*rest + std::string(text));
}

void SurroundingTextDocument::compose(const std::string& text) {
  // The last syllable stays preedit while the next jamo may rewrite it; over
  // a selection the text is committed at once (it replaces the selection).
  const std::string_view last = graphemes_.last(text);
  if (pace_.composesInPreedit(isPrivate()) && composable(last) && !hasSelection()) {
    send(text.substr(0, text.size() - last.size()), std::string(last));
  } else {
    send(text, "");
  }
}

void SurroundingTextDocument::adjustTextPosition(int offset) {
  if (offset == 0) return;
  commitPreedit();
  std::optional<Around> next = current();
  for (int step = 1; step < std::abs(offset); ++step) keys_.press(offset < 0 ? NamedKey::left : NamedKey::right);
  if (next) {
    // An arrow first collapses a selection to its edge.
    int steps = std::abs(offset);
    if (!next->selected.empty()) {
      if (offset < 0) {
        next->after = next->selected + next->after;
      } else {
        next->before += next->selected;
      }
      next->selected.clear();
      --steps;
    }
    for (; steps > 0; --steps) {
      if (offset < 0 && !next->before.empty()) {
        const std::string_view last = graphemes_.last(next->before);
        next->after.insert(0, last);
        next->before.resize(next->before.size() - last.size());
      } else if (offset > 0 && !next->after.empty()) {
        const size_t first = graphemes_.boundaries(utf8Head(next->after, 64))[1];
        next->before += next->after.substr(0, first);
        next->after.erase(0, first);
      }
    }
  }
  pressKey(offset < 0 ? NamedKey::left : NamedKey::right, std::move(next));
}

std::optional<std::string> SurroundingTextDocument::contextBeforeInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Tail(around->before + preedit_.text()));
}

std::optional<std::string> SurroundingTextDocument::contextAfterInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Head(around->after));
}

bool SurroundingTextDocument::hasSelection() const {
  const auto& around = current();
  return preedit_.empty() && around && !around->selected.empty();
}

bool SurroundingTextDocument::hasText() const {
  const auto& around = current();
  return !around || !preedit_.empty() || !around->before.empty() || !around->selected.empty() || !around->after.empty();
}

bool SurroundingTextDocument::isPrivate() const {
  // A field that masks its text is private whatever its content type says
  // (a GTK 3 entry that only hides its text says nothing else).
  return masked_ || privateContent(state_.hint, state_.purpose);
}

bool SurroundingTextDocument::capitalizesSentences() const {
  return !isPrivate() && writtenInSentences(state_.hint, state_.purpose);
}

}  // namespace fumblo
