#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphemes.h"
#include "platform/text_document.h"
#include "wayland/answer_clock.h"
#include "wayland/field_pace.h"
#include "wayland/field_prediction.h"
#include "wayland/field_text.h"
#include "wayland/key_outbox.h"
#include "wayland/shown_preedit.h"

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
// what the field will hold once it has applied the keyboard's edits
// (FieldPrediction), and takes the field's word when an answer matches none
// of them (AnswerReading: the user or the program changed the text). A field
// that answers late or never still gets every edit, in order. Keys the field
// gives a meaning of its own (Return, BackSpace, moving the cursor) go
// through the virtual keyboard, in order with the commits.
//
// A BackSpace deletes only what the field has shown it holds: it waits for
// the field's answer (asking again meanwhile), and a field that answers with
// its text unchanged, or with text of its own, refused the edit before it
// (it is full, or the cursor was elsewhere): the key and what follows it go
// nowhere.
//
// Where the field's answers cannot be trusted (FieldPace), the Hangul
// syllable at the end of what the keyboard typed is not committed but shown
// as preedit, until the next syllable, a word's end or anything else
// begins: a jamo rewrites only that syllable (or moves its last consonant
// on to the next one), so the rewrite happens here, with nothing deleted and
// typed again. A syllable left alone for a moment is committed all the same.
class SurroundingTextDocument final : public TextDocument {
 public:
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
  // How long a BackSpace waits for the field to show what it deletes. A
  // field that answered meanwhile, but only with its text unchanged,
  // refused the edit before it.
  static constexpr double kConfirmWait = 0.5;

  SurroundingTextDocument(InputMethodChannel& channel, KeyOutbox& keys, MainQueue& queue)
      : channel_(channel), keys_(keys), queue_(queue), clock_(queue) {}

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

  size_t unanswered() const { return prediction_.waiting().size(); }
  // Whether the field owes an answer: to an edit, or to the keyboard's last
  // request (a preedit too) if it has said nothing since, for a while. What
  // a field says while it owes none is its own news: the user touched it.
  bool awaitsAnswer() const { return unanswered() > 0 || clock_.owesAnswer(); }
  const std::string& preedit() const { return preedit_.text(); }
  bool answersLate() const { return pace_.late(); }
  // Whether the field has shown that it applies commits at once.
  bool answersPromptly() const { return pace_.prompt(); }

 private:
  using Around = TextAround;
  // What the field shows once it applied everything sent.
  const std::optional<Around>& current() const { return prediction_.current(); }
  // The oldest count edits waiting were answered: keys held for them go.
  void answered(size_t count);
  // The edits up to ticket went out to the field.
  void sentUpTo(uint64_t ticket);
  // A key, then nothing more until the field has answered it.
  void pressKey(NamedKey key, std::optional<Around> next);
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
  // Requests went out to the field.
  void requested() { clock_.requested(); }
  // Whether the field is known to answer in time: a barrier waits on while
  // such a field is silent (its program is busy or stopped).
  bool answersInTime() const;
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
  void trace(const std::string& what) const {
    if (onTrace) onTrace(what);
  }

  InputMethodChannel& channel_;
  KeyOutbox& keys_;
  MainQueue& queue_;
  AnswerClock clock_;
  FieldPrediction prediction_;
  FieldPace pace_;
  ShownPreedit preedit_;
  Graphemes graphemes_;
  FieldState state_;
  TaskHandle idleCommit_;
  TaskHandle probe_;
  uint64_t fieldsLeft_ = 0;      // times leave() ran
  bool masked_ = false;          // the field answered with masked text
  uint64_t deletionTicket_ = 0;  // the edit a waiting BackSpace follows
  int unchangedAnswers_ = 0;     // since that BackSpace began to wait
  // The BackSpace last sent for a character of several code points.
  struct PartDeletion {
    uint64_t ticket;
    std::string grapheme;
    size_t left;                // code points of it the field still showed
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
};

}  // namespace fumblo
