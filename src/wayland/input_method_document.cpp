#include "wayland/input_method_document.h"


#include <algorithm>
#include <utility>

namespace fumblo {
namespace {

// text-input content hints and purposes.
constexpr uint32_t kHintLowercase = 0x8;
constexpr uint32_t kHintHiddenText = 0x40;
constexpr uint32_t kHintSensitiveData = 0x80;
enum Purpose : uint32_t {
  normal = 0, alpha, digits, number, phone, url, email, name, password, pin, date, time, datetime, terminal
};

// How long a text is, in characters: what a trace shows of it.
std::string length(std::string_view text) { return std::to_string(codePoints(text).size()); }
std::string lengths(const std::optional<TextAround>& around) {
  if (!around) return "untold";
  return length(around->before) + "|" + length(around->selected) + "|" + length(around->after);
}

}  // namespace

bool InputMethodDocument::tellsWithPreedit(const Around& field, const Around& text) const {
  if (sameAround(field, text)) return true;
  return std::any_of(recentPreedits_.begin(), recentPreedits_.end(), [&](const std::string& preedit) {
    // A browser may tell a preedit it showed as if it were text, before
    // the cursor or after it.
    Around shown = text;
    shown.before += preedit;
    if (sameAround(field, shown) || windowOfOnly(field, shown)) return true;
    Around ahead = text;
    ahead.after.insert(0, preedit);
    if (sameAround(field, ahead) || windowOfOnly(field, ahead)) return true;
    // Or, while the preedit shows, take it out of its text from before the
    // preedit was there: as many characters go from after the cursor.
    if (preedit_.empty()) return false;
    Around cut = text;
    cut.after.erase(0, utf8Prefix(cut.after, codePoints(preedit).size()));
    return cut.after != text.after && sameAround(field, cut);
  });
}

bool InputMethodDocument::windowOfOnly(const Around& field, const Around& text) const {
  // A window the field's last known text shows as well tells nothing new.
  return windowOf(field, text) && !(known_ && windowOf(field, withPlainSpaces(*known_)));
}

void InputMethodDocument::reset(const FieldState& state) {
  leave();
  state_ = state;
  // Nothing is owed by the new field, and nothing of the last one's ways is
  // taken for it.
  toldSinceRequest_ = true;
  pace_ = Pace::unknown;
  promptAnswers_ = 0;
  keyTicket_ = 0;
  known_ = splitAtSelection(state);
  former_.clear();
  masked_ = known_ && masked(*state.text);
}

void InputMethodDocument::setKnown(std::optional<Around> next) {
  if (known_ && known_ != next) {
    former_.push_back(*known_);
    if (former_.size() > kFormerTexts) former_.pop_front();
  }
  known_ = std::move(next);
}

void InputMethodDocument::leave() {
  ++fieldsLeft_;
  clearsOwed_ = 0;
  partDeleted_.reset();
  keys_.dropQueued();
  answered(predicted_.size());
  probe_.cancel();
  preedit_.clear();  // the field that showed it is gone
  recentPreedits_.clear();
  idleCommit_.cancel();
}

void InputMethodDocument::answered(size_t count) {
  predicted_.erase(predicted_.begin(), predicted_.begin() + static_cast<long>(count));
  answered_ += count;
  keys_.release(answered_);
}

bool InputMethodDocument::fieldSaid(const FieldState& state) {
  landedElsewhere_ = false;
  state_ = state;
  toldSinceRequest_ = true;
  lastToldAt_ = queue_.now();
  std::optional<Around> said = splitAtSelection(state);
  if (said && masked(*state.text)) masked_ = true;
  if (said) {
    // The answer to one of the keyboard's edits: the later ones are still on
    // their way.
    const Around plainSaid = withPlainSpaces(*said);
    // Only what was sent can be answered (a key held back may lead to the
    // text the field still holds).
    const size_t sent = std::min<uint64_t>(predicted_.size(), sent_ > answered_ ? sent_ - answered_ : 0);
    for (size_t i = 0; i < sent; ++i) {
      const auto& predicted = predicted_[i];
      if (!predicted) continue;
      if (sameAround(*said, *predicted)) {
        const bool confirmsAnEdit = !known_ || !sameAround(*said, *known_);
        trace("told " + lengths(said) + ": edit " + std::to_string(i + 1) + " of " +
              std::to_string(predicted_.size()) + " applied");
        clearsOwed_ = 0;  // anything owed before was answered
        // The keyboard's own text stands for the field's where they differ
        // in nothing the keyboard looks at (the spaces after the cursor).
        setKnown(predicted);
        answered(i + 1);
        if (confirmsAnEdit) answeredPromptly();
        return false;
      }
      // Text the keyboard typed, told differently: a browser's editable
      // element shows a space at the end of a line as a no-break space, a
      // browser may tell a new text with the cursor where it was before the
      // edit, and a masked field tells only how long its text is. The
      // keyboard's own text stands for the field's.
      const Around plainPredicted = withPlainSpaces(*predicted);
      // Some fields (LibreOffice, a browser's text area) tell only a window
      // of their text: the keyboard's own text stands for it.
      const bool told = tellsWithPreedit(plainSaid, plainPredicted) || windowOfOnly(plainSaid, plainPredicted);
      const bool cursorLags = !told && sameText(plainSaid, plainPredicted);
      if (told || cursorLags || (masked_ && sameLengths(*said, *predicted))) {
        trace("told " + lengths(said) + ": edit " + std::to_string(i + 1) + " of " +
              std::to_string(predicted_.size()) + (cursorLags ? " applied, cursor lags" : " applied, told otherwise"));
        if (cursorLags) answeredLate();
        setKnown(predicted);
        answered(i + 1);
        return false;
      }
    }
    if (deletedOnlyPart(*said, sent)) return false;
    if (committedElsewhere(*said, sent)) {
      trace("told " + lengths(said) + ": the commit went in at another cursor");
      setKnown(said);
      answered(1);
      landedElsewhere_ = true;
      return true;
    }
    // The text the field last told, told again (a masked field: as long as
    // it): no news. Some fields (browsers) first answer a commit with the
    // text from before it, or with a preedit it showed, so the edits on
    // their way still count.
    const bool unchanged = known_ && (tellsWithPreedit(plainSaid, withPlainSpaces(*known_)) ||
                                      windowOf(plainSaid, withPlainSpaces(*known_)) ||
                                      (masked_ && sameLengths(*said, *known_)));
    if (unchanged) {
      trace("told " + lengths(said) + ": unchanged, " + std::to_string(predicted_.size()) + " waiting");
      if (predicted_.empty()) return false;
      // The answer to the preedit taken away shows the text without it; a
      // preedit told as text is an answer from before.
      if (clearsOwed_ > 0 && sameAround(plainSaid, withPlainSpaces(*known_))) {
        --clearsOwed_;
        return false;
      }
      // Said again and again while a deletion waits, the unchanged text
      // means the field refused the edit (it is full, or it filters what it
      // takes): see confirmBeforeDeleting.
      // A field that answers late tells its text unchanged anyway (a
      // browser answers one request behind): that is no refusal.
      if (deletionWaits() && pace_ != Pace::late) ++unchangedAnswers_;
      answeredLate();
      return false;
    }
    // A text the field told before the last one, told again while edits
    // are on their way: a browser's stale answer, no news (and no refusal).
    const bool former = std::any_of(former_.begin(), former_.end(), [&](const Around& old) {
      return sameAround(plainSaid, withPlainSpaces(old));
    });
    if (former && !predicted_.empty()) {
      trace("told " + lengths(said) + ": a former text, " + std::to_string(predicted_.size()) + " waiting");
      answeredLate();
      return false;
    }
  }
  // Anything else is the field's own change and counts as is. A BackSpace
  // waiting to delete what the keyboard typed was made for a text the field
  // does not hold: it goes nowhere, nor does what follows it.
  const bool told = said.has_value();
  trace("told " + lengths(said) + ": the field's own text, " + std::to_string(predicted_.size()) +
        " waiting, expected " + lengths(current()) + (deletionWaits() ? ", BackSpace dropped" : ""));
  setKnown(std::move(said));
  if (deletionWaits()) {
    contradicted();
    return told;
  }
  answered(predicted_.size());
  return told;
}

void InputMethodDocument::contradicted() {
  // Edits still waiting were made for text the field does not hold: sent,
  // a BackSpace among them would delete the field's own text.
  keys_.dropQueued();
  answered(predicted_.size());
}

void InputMethodDocument::answeredLate() {
  // A field answers keys as it applies them, step by step and sometimes
  // twice: only an answer to commits alone tells how the field answers them.
  if (commitTicket_ <= answered_ || keyTicket_ > answered_) return;
  // GTK may tell a key's result twice, the second time after the next
  // commit went out: that is no sign of a late field.
  if (keyTicket_ != 0 && keyTicket_ == answered_) return;
  if (pace_ != Pace::late) trace("the field answers late");
  pace_ = Pace::late;
  promptAnswers_ = 0;
}

bool InputMethodDocument::deletionWaits() const { return keys_.holding() && deletionTicket_ > answered_; }

void InputMethodDocument::confirmBeforeDeleting() {
  deletionTicket_ = made_;
  unchangedAnswers_ = 0;
  keys_.barrier(made_, kConfirmWait, unlessStalled(kConfirmWait, [this] {
    // A field that told its text unchanged refused what the BackSpace
    // would delete; one that said nothing may just be slow.
    if (unchangedAnswers_ == 0) return KeyOutbox::OnTimeout::proceed;
    trace("BackSpace refused: the text stayed unchanged");
    contradicted();
    return KeyOutbox::OnTimeout::drop;
  }));
  askWhileHeld();
}

std::function<KeyOutbox::OnTimeout()> InputMethodDocument::unlessStalled(
    double timeout, std::function<KeyOutbox::OnTimeout()> otherwise) {
  auto waited = std::make_shared<double>(0);
  return [this, timeout, waited, otherwise = std::move(otherwise)] {
    *waited += timeout;
    // Asked every kAskEvery, a running field answers within that.
    const bool silent = queue_.now() - lastToldAt_ >= std::min(timeout, 2 * kAskEvery);
    // Only a field that has told its current text in time, again and again,
    // is known to answer: a silence from a field that answers late or only
    // now and then (browsers) tells nothing.
    const bool answers = known_ && pace_ == Pace::prompt;
    if (answers && silent && *waited < kStalledFieldWait) return KeyOutbox::OnTimeout::wait;
    return otherwise();
  };
}

void InputMethodDocument::requested() {
  lastRequestAt_ = queue_.now();
  toldSinceRequest_ = false;
}

void InputMethodDocument::askWhileHeld() {
  // An empty commit changes nothing, but the field tells its text again:
  // a browser that answered with its text from before an edit tells the
  // text with it a moment later.
  probe_ = queue_.after(kAskEvery, [this] {
    if (!keys_.holding() || predicted_.empty()) return;
    requested();  // first: the field may answer at once
    channel_.commit();
    askWhileHeld();
  });
}

void InputMethodDocument::answeredPromptly() {
  if (isPrivate() || pace_ == Pace::prompt) return;
  if (++promptAnswers_ < kPromptAnswersToTrust) return;
  trace("the field answers promptly");
  pace_ = Pace::prompt;
  // Committed now, the syllable is rewritten like any other from here on.
  commitPreedit();
}

void InputMethodDocument::predict(std::optional<Around> next) {
  predicted_.push_back(std::move(next));
  ++made_;
}

void InputMethodDocument::sentUpTo(uint64_t ticket) {
  sent_ = ticket;
  // A field that never answers: take the oldest guess as known. Only what
  // was sent counts: taps far faster than the field answers leave many edits
  // waiting behind a BackSpace, and the field has not had those yet (taken
  // as its text, its true answers later looked like edits of its own).
  while (sent_ > answered_ && sent_ - answered_ > kMaxUnanswered) {
    setKnown(std::move(predicted_.front()));
    answered(1);
  }
}

void InputMethodDocument::pressKey(NamedKey key, std::optional<Around> next) {
  static constexpr const char* kNames[] = {"BackSpace", "Return", "Left", "Right", "Up", "Down", "Tab"};
  trace(std::string("key ") + kNames[static_cast<int>(key)] + ", expecting " + lengths(next));
  keys_.press(key);
  predict(std::move(next));
  keyTicket_ = made_;
  keys_.run([this, ticket = made_] {
    sentUpTo(ticket);
    requested();
  });
  auto otherwise = unlessStalled(kKeyAnswerWait, [] { return KeyOutbox::OnTimeout::proceed; });
  keys_.barrier(made_, kKeyAnswerWait, [this, ticket = made_, otherwise = std::move(otherwise)] {
    // A BackSpace pressed again meanwhile is waited for in its turn.
    if (partDeleted_ && partDeleted_->ticket == ticket && std::exchange(partDeleted_->pressedAgain, false)) {
      return KeyOutbox::OnTimeout::wait;
    }
    return otherwise();
  });
  askWhileHeld();
}

void InputMethodDocument::send(std::string committed, std::string preedit) {
  if (committed.empty() && preedit == preedit_) return;
  // Where each request applies as it comes, a commit while a preedit shows
  // replaces it in some fields (Firefox's editable elements then begin the
  // next preedit over the committed text): the preedit goes first.
  const bool clearFirst = channel_.appliesEachRequest() && !committed.empty() && !preedit_.empty();
  preedit_ = std::move(preedit);
  if (!preedit_.empty()) {
    recentPreedits_.push_back(preedit_);
    if (recentPreedits_.size() > kRecentPreedits) recentPreedits_.pop_front();
  }
  trace("commit " + length(committed) + ", preedit " + length(preedit_));
  if (!committed.empty()) {
    // Predicted first: the field may answer while the request goes out.
    std::optional<Around> next = current();
    if (next) {
      next->before += committed;
      next->selected.clear();
    }
    predict(std::move(next));
    commitTicket_ = made_;
    lastCommitAdded_ = made_;
    lastCommitted_ = committed;
  }
  keys_.run([this, committed, preedit = preedit_, ticket = made_, clearFirst] {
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

void InputMethodDocument::commitPreeditIfStillFocused() {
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

void InputMethodDocument::commitPreedit() {
  if (!preedit_.empty()) send(preedit_, "");
}

std::optional<std::string> InputMethodDocument::preeditWithout(size_t count) const {
  std::string rest = preedit_;
  for (size_t i = 0; i < count; ++i) {
    if (rest.empty()) return std::nullopt;
    rest.resize(rest.size() - graphemes_.last(rest).size());
  }
  return rest;
}

void InputMethodDocument::insertText(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t newline = text.find('\n', start);
    const std::string piece(text.substr(start, newline == std::string_view::npos ? text.npos : newline - start));
    if (!piece.empty()) {
      // The last syllable stays preedit while the next jamo may rewrite it;
      // over a selection the text is committed at once (it replaces it).
      compose(preedit_ + piece);
    }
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

void InputMethodDocument::deleteBackward() {
  if (auto rest = preeditWithout(1)) {
    send("", std::move(*rest));
    return;
  }
  // The field's own BackSpace, not a request to delete surrounding bytes:
  // some toolkits count that request in characters, not bytes, and would
  // delete more than one syllable. A field that answers promptly first shows
  // that it took what the key would delete: one that refused it answers with
  // its text unchanged, and the key never goes.
  if (known_ && !predicted_.empty()) confirmBeforeDeleting();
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
  if (codePoints(deleted).size() > 1) partDeleted_ = PartDeletion{made_, deleted, codePoints(deleted).size()};
}

bool InputMethodDocument::committedElsewhere(const Around& said, size_t sent) const {
  // Only a field that tells its whole text promptly shows this for sure.
  if (sent != 1 || predicted_.size() != 1 || !known_ || pace_ != Pace::prompt || masked_) return false;
  if (lastCommitAdded_ != answered_ + 1 || lastCommitted_.empty() || !said.selected.empty()) return false;
  if (!said.before.ends_with(lastCommitted_)) return false;
  const std::string_view rest = std::string_view(said.before).substr(0, said.before.size() - lastCommitted_.size());
  if (rest == known_->before) return false;  // at the cursor the keyboard knew
  return std::string(rest) + said.after == known_->before + known_->selected + known_->after &&
         known_->selected.empty();
}

bool InputMethodDocument::deletedOnlyPart(const Around& said, size_t sent) {
  // Only the BackSpace sent last, with nothing sent behind it, may be
  // followed by another at once.
  if (!partDeleted_ || sent == 0 || partDeleted_->ticket != answered_ + sent) return false;
  const size_t points = codePoints(partDeleted_->grapheme).size();
  const auto& predicted = predicted_[sent - 1];
  if (!predicted || !keys_.holding()) return false;
  const Around plainSaid = withPlainSpaces(said);
  for (size_t count = 1; count < points; ++count) {
    Around rest = *predicted;
    rest.before += partDeleted_->grapheme.substr(0, utf8Prefix(partDeleted_->grapheme, count));
    if (!sameAround(plainSaid, withPlainSpaces(rest))) continue;
    setKnown(said);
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

void InputMethodDocument::replaceBackward(size_t count, std::string_view text) {
  // Within the preedit: one update of it. Reaching into committed text, or
  // a new line: BackSpace keys and commits as usual.
  const auto rest = preeditWithout(count);
  if (text.find('\n') != std::string_view::npos || !rest) {
    TextDocument::replaceBackward(count, text);
    return;
  }
  compose(*rest + std::string(text));
}

void InputMethodDocument::compose(const std::string& text) {
  // The last syllable stays preedit while the next jamo may rewrite it; over
  // a selection the text is committed at once (it replaces the selection).
  const std::string_view last = graphemes_.last(text);
  if (composesInPreedit() && composable(last) && !hasSelection()) {
    send(text.substr(0, text.size() - last.size()), std::string(last));
  } else {
    send(text, "");
  }
}

bool InputMethodDocument::composesInPreedit() const {
  // Toolkits draw a preedit as it is, unmasked, even in a password field (a
  // passcode's syllable on the lock screen): a private field gets its
  // syllables committed, where the field shows them masked, unless it
  // answers late (a browser, which would apply the rewriting BackSpace
  // after the commits around it).
  if (isPrivate()) return pace_ == Pace::late;
  return pace_ != Pace::prompt;
}

void InputMethodDocument::adjustTextPosition(int offset) {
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

std::optional<std::string> InputMethodDocument::contextBeforeInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Tail(around->before + preedit_));
}

std::optional<std::string> InputMethodDocument::contextAfterInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Head(around->after));
}

bool InputMethodDocument::hasSelection() const {
  const auto& around = current();
  return preedit_.empty() && around && !around->selected.empty();
}

bool InputMethodDocument::hasText() const {
  const auto& around = current();
  return !around || !preedit_.empty() || !around->before.empty() || !around->selected.empty() ||
         !around->after.empty();
}

bool InputMethodDocument::isPrivate() const {
  // A field that masks its text is private whatever its content type says
  // (a GTK 3 entry that only hides its text says nothing else).
  return masked_ || state_.purpose == password || state_.purpose == pin ||
         (state_.hint & (kHintHiddenText | kHintSensitiveData)) != 0;
}

bool InputMethodDocument::capitalizesSentences() const {
  if (isPrivate() || (state_.hint & kHintLowercase) != 0) return false;
  switch (state_.purpose) {
    case digits: case number: case phone: case url: case email: case date: case time: case datetime:
    case terminal:
      return false;
    default:
      return true;
  }
}

}  // namespace fumblo
