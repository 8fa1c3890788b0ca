#pragma once

#include <cstdint>

namespace fumblo {

// How a field answers the keyboard's commits, from the evidence of its
// answers, and so where the syllable being typed is shown.
//
// A field that answers late (a browser) applies a key sent for a rewrite
// after the commits around it, so there the syllable at the end of what the
// keyboard typed is shown as preedit and rewritten in it. Fields that answer
// each commit promptly get every syllable committed as it changes instead:
// some toolkits drop a preedit when the focus moves on. Which kind a field
// is shows only in answers to commits (keys are answered step by step), so
// every field starts out unknown, composing in the preedit: a stale answer
// makes it late, a few prompt ones in a row make it prompt.
class FieldPace {
 public:
  // Prompt answers in a row that show a field applies commits at once
  // (browsers now and then answer one or two promptly).
  static constexpr int kPromptAnswersToTrust = 4;

  // A new field: nothing known of it, whatever the one before did.
  void reset();
  // The keyboard made a commit, or pressed a key, as edit ticket.
  void commitMade(uint64_t ticket) { lastCommit_ = ticket; }
  void keyMade(uint64_t ticket) { lastKey_ = ticket; }

  // The field showed an edit late, or only in part, with edits up to
  // answered answered. True when that first shows it late.
  bool answeredLate(uint64_t answered);
  // The field showed an edit as soon as it got it. True when that makes it
  // known to answer promptly. A private field's answers tell its pace only
  // by length, and it is never taken as prompt.
  bool answeredPromptly(bool privateField);

  bool late() const { return pace_ == Pace::late; }
  bool prompt() const { return pace_ == Pace::prompt; }
  // Whether the syllable being typed stays preedit. Toolkits draw a preedit
  // as it is, unmasked, even in a password field (a passcode's syllable on
  // the lock screen): a private field gets its syllables committed, where
  // the field shows them masked, unless it answers late (a browser, which
  // would apply the rewriting BackSpace after the commits around it).
  bool composesInPreedit(bool privateField) const { return privateField ? late() : !prompt(); }

 private:
  enum class Pace { unknown, prompt, late };
  Pace pace_ = Pace::unknown;
  int promptAnswers_ = 0;  // in a row, since the last late one
  uint64_t lastCommit_ = 0, lastKey_ = 0;
};

}  // namespace fumblo
