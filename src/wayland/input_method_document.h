#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphemes.h"
#include "wayland/field_text.h"
#include "platform/text_document.h"
#include "wayland/key_outbox.h"

namespace fumblo {

// The requests of an input method to the field that has the focus.
class InputMethodChannel {
 public:
  virtual ~InputMethodChannel() = default;
  virtual void commitString(const std::string& text) = 0;
  // The text shown at the cursor as still being composed: the field draws
  // it but holds it in no text it reports.
  virtual void setPreedit(const std::string& text) = 0;
  // Applies the requests made since the last commit, all at once.
  virtual void commit() = 0;
  // Whether the field applies each request as it comes, commit() doing
  // nothing (input-method-v1), and answers each one.
  virtual bool appliesEachRequest() const { return false; }
};

// The field that has the focus, reached through the Wayland input-method
// protocol: the field tells its surrounding text now and then, edits go out
// as commits. The field answers each commit later, so the document keeps
// what the field will hold once it has applied the keyboard's edits, and
// takes the field's word when an answer matches none of them (the user or
// the program changed the text). A field that answers late or never still
// gets every edit, in order. Keys the field gives a meaning of its own
// (Return, BackSpace, moving the cursor) go through the virtual keyboard, in
// order with the commits.
//
// A field that answers a commit with the text from before it (browsers) is
// not taken at that word: while edits are on their way, the text it last
// told is no news. A field that masks its text (password fields) tells only
// its length, and the keyboard's own text stands for it when the lengths
// agree.
//
// A BackSpace deletes only what the field has shown it holds: it waits for
// the field's answer (asking again meanwhile), and a field that answers with
// its text unchanged, or with text of its own, refused the edit before it
// (it is full, or the cursor was elsewhere): the key and what follows it go
// nowhere.
//
// Where the field's answers cannot be trusted, the Hangul syllable at the
// end of what the keyboard typed is not committed but shown as preedit,
// until the next syllable, a word's end or anything else begins: a jamo
// rewrites only that syllable (or moves its last consonant on to the next
// one), so the rewrite happens here, with nothing deleted and typed again.
// That is so in private fields (their text cannot be read) and in fields
// that answer late (browsers apply a key sent for a rewrite after the
// commits around it). A syllable left alone for a moment is committed all
// the same. Fields that answer each commit promptly get every syllable
// committed as it changes instead: some toolkits drop a preedit when the
// focus moves on. Which kind of field this is shows only in answers to
// commits (keys are answered step by step), so the keyboard starts with the
// preedit and keeps the last evidence from field to field: a stale answer
// turns the preedit on, a few prompt ones turn it off.
class InputMethodDocument final : public TextDocument {
 public:
  // Edits sent but not yet answered that are kept before a field is taken
  // never to answer them. Far more than a burst of taps sends before the
  // keyboard gets round to reading the field's answers (a slow phone typing
  // taps back to back): an answer that came after its edit was given up on
  // matches nothing, and the field's text would be taken as its own edit.
  static constexpr size_t kMaxUnanswered = 512;
  // How long requests wait for a field to answer a key before they go anyway.
  static constexpr double kKeyAnswerWait = 0.25;

  // A syllable left in the preedit this long is committed: a program acts
  // on its field's text without the preedit (a chat's send button sends the
  // message without its last syllable, a save leaves it out, and GTK,
  // browsers and foot drop a preedit when the focus moves on), and a person
  // reaches a button or another field 0.3 s after the last tap at the
  // soonest. Taps within a word come faster than this (a slow typist's
  // 240 ms apart too), so the syllable is rewritten in the preedit while it
  // is typed: a rewrite of committed text takes a BackSpace, which browsers
  // apply after the commits around it.
  static constexpr double kPreeditCommitAfter = 0.25;
  // Prompt answers in a row that show a field applies commits at once
  // (browsers now and then answer one or two promptly).
  static constexpr int kPromptAnswersToTrust = 4;
  // While edits wait for the field's answer, it is asked again this often.
  static constexpr double kAskEvery = 0.04;
  // How long a BackSpace waits for the field to show what it deletes. A
  // field that answered meanwhile, but only with its text unchanged,
  // refused the edit before it.
  static constexpr double kConfirmWait = 0.5;
  // How long the field's answer to a request that predicts nothing (a
  // preedit) is waited for.
  static constexpr double kAnswerWait = 0.5;
  // A field that tells its text but has gone silent (its program is busy or
  // stopped) is waited for this long before what waits for its answer goes
  // anyway: sent meanwhile, a key would be applied after the requests
  // behind it once the program runs again (toolkits apply the protocol's
  // requests as they read them, keys later).
  static constexpr double kStalledFieldWait = 3.0;

  InputMethodDocument(InputMethodChannel& channel, KeyOutbox& keys, MainQueue& queue)
      : channel_(channel), keys_(keys), queue_(queue) {}

  // Told each answer and what it was taken for, and each edit made: a
  // developer's view of how a field was judged. The user's text shows
  // only in its length.
  std::function<void(const std::string&)> onTrace;

  // A state the field sent (with the input method's done event). True when
  // it tells a text of the field's own making (the user or the program
  // changed it, or moved the cursor).
  bool fieldSaid(const FieldState& state);
  // A new field: nothing predicted any more, and nothing still waiting to
  // be sent to the field before it is sent to this one.
  void reset(const FieldState& state);
  // The field lost the focus: edits still waiting for it are dropped.
  void leave();

  void insertText(std::string_view text) override;
  void deleteBackward() override;
  void replaceBackward(size_t count, std::string_view text) override;
  std::optional<std::string> contextBeforeInput() const override;
  std::optional<std::string> contextAfterInput() const override;
  bool hasSelection() const override;
  bool reflectsEditsAtOnce() const override { return true; }
  bool hasText() const override;
  void adjustTextPosition(int offset) override;
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override {}
  bool isPrivate() const override;
  bool capitalizesSentences() const override;
  bool lastEditLandedElsewhere() const override { return landedElsewhere_; }

  size_t unanswered() const { return predicted_.size(); }
  // Whether the field owes an answer: to an edit, or to the keyboard's last
  // request (a preedit too) if it has said nothing since, for a while. What
  // a field says while it owes none is its own news: the user touched it.
  bool awaitsAnswer() const {
    return !predicted_.empty() || (!toldSinceRequest_ && queue_.now() - lastRequestAt_ < kAnswerWait);
  }
  const std::string& preedit() const { return preedit_; }
  bool answersLate() const { return pace_ == Pace::late; }
  // Whether the field has shown that it applies commits at once.
  bool answersPromptly() const { return pace_ == Pace::prompt; }

 private:
  using Around = TextAround;
  // Whether the field tells the text, or the text and a preedit shown
  // lately at its cursor (both with plain spaces).
  bool tellsWithPreedit(const Around& field, const Around& text) const;
  // A window of text that tells it from the field's last known text.
  bool windowOfOnly(const Around& field, const Around& text) const;
  // The field's text is now next; the one before joins the former texts.
  void setKnown(std::optional<Around> next);
  // What the field shows once it applied everything sent.
  const std::optional<Around>& current() const { return predicted_.empty() ? known_ : predicted_.back(); }
  void predict(std::optional<Around> next);
  // The edits up to ticket went out to the field.
  void sentUpTo(uint64_t ticket);
  // A key, then nothing more until the field has answered it.
  void pressKey(NamedKey key, std::optional<Around> next);
  void answered(size_t count);
  // The field showed an edit as soon as it got it.
  void answeredPromptly();
  // The field showed an edit late, or only in part.
  void answeredLate();
  // The field refused an edit: those still waiting go nowhere.
  void contradicted();
  // A BackSpace waits until the field shows it holds what the key deletes.
  void confirmBeforeDeleting();
  bool deletionWaits() const;
  // Whether the field answered the BackSpace sent last with part of the
  // character it deletes still there: it gets another BackSpace at once.
  bool deletedOnlyPart(const Around& said, size_t sent);
  // Whether the field answered the one commit on its way with its text
  // from before, the commit typed at another cursor: the cursor had moved
  // (a tap the field did not tell until now).
  bool committedElsewhere(const Around& said, size_t sent) const;
  // Asks the field for its text while edits wait for its answer.
  void askWhileHeld();
  // Sends text to commit and the new preedit, in one commit.
  void send(std::string committed, std::string preedit);
  // Commits the preedit as it stands (before anything but composing).
  void commitPreedit();
  // The same for a syllable left alone, once the compositor has told all it
  // had: not at all if the field lost the focus meanwhile.
  void commitPreeditIfStillFocused();
  // Sends text typed at the end of the preedit: its last syllable stays
  // preedit where this field composes there, the rest is committed.
  void compose(const std::string& text);
  bool composesInPreedit() const;
  // The preedit without its last count characters; nothing when it holds
  // fewer.
  std::optional<std::string> preeditWithout(size_t count) const;

  InputMethodChannel& channel_;
  KeyOutbox& keys_;
  MainQueue& queue_;
  TaskHandle idleCommit_;
  uint64_t fieldsLeft_ = 0;  // times leave() ran
  Graphemes graphemes_;
  FieldState state_;
  std::optional<Around> known_;
  static constexpr size_t kFormerTexts = 3;
  std::deque<Around> former_;  // the field's texts before known_, oldest first
  std::deque<std::optional<Around>> predicted_;
  uint64_t made_ = 0;      // predictions made
  uint64_t answered_ = 0;  // of those, answered (or given up on)
  uint64_t sent_ = 0;      // of those, sent to the field
  uint64_t commitTicket_ = 0, keyTicket_ = 0;  // the last commit and key made
  std::string preedit_;    // shown at the cursor, not yet committed
  // A browser far behind (taps back to back on a slow phone) may tell one
  // shown many jamo ago.
  static constexpr size_t kRecentPreedits = 32;
  std::deque<std::string> recentPreedits_;  // the last ones shown
  bool masked_ = false;    // the field answered with masked text
  // How the field answers commits. Every field starts out unknown, and its
  // syllables stay preedit (committed when left alone) until its answers
  // show that it applies commits at once: a rewrite of committed text takes
  // a BackSpace, which a late field (a browser) applies after the commits
  // around it.
  enum class Pace { unknown, prompt, late };
  Pace pace_ = Pace::unknown;
  int promptAnswers_ = 0;  // in a row, since the last late one
  uint64_t deletionTicket_ = 0;  // the edit a waiting BackSpace follows
  int unchangedAnswers_ = 0;  // since that BackSpace began to wait
  TaskHandle probe_;
  // The BackSpace last sent for a character of several code points.
  struct PartDeletion {
    uint64_t ticket;
    std::string grapheme;
    size_t left;  // code points of it the field still showed
    bool pressedAgain = false;  // since the key's wait last ran out
  };
  std::optional<PartDeletion> partDeleted_;
  uint64_t lastCommitAdded_ = 0;  // the last commit's ticket, when it only added text
  std::string lastCommitted_;     // what it added
  bool landedElsewhere_ = false;
  // Answers owed to a preedit taken away on its own before a commit (where
  // the field applies each request as it comes): the text unchanged, no
  // sign of a late field.
  int clearsOwed_ = 0;
  // Requests sent, and whether the field has spoken since the last one.
  void requested();
  // What a barrier does on time-out while the field has told nothing for
  // that long: it waits on, up to kStalledFieldWait, else does otherwise.
  std::function<KeyOutbox::OnTimeout()> unlessStalled(double timeout,
                                                      std::function<KeyOutbox::OnTimeout()> otherwise);
  void trace(const std::string& what) const {
    if (onTrace) onTrace(what);
  }
  Instant lastToldAt_ = kDistantPast;
  Instant lastRequestAt_ = kDistantPast;
  bool toldSinceRequest_ = true;
};

}  // namespace fumblo
