#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "wayland/field_text.h"

namespace fumblo {

// What a field holds and will hold: the text it last told, the texts it
// told before, and the text each of the keyboard's edits on their way will
// leave it holding. Edits are numbered in the order they are made; each is
// sent, then answered (or given up on), in that order.
class FieldPrediction {
 public:
  // Edits sent but not yet answered that are kept before a field is taken
  // never to answer them. Far more than a burst of taps sends before the
  // keyboard gets round to reading the field's answers (a slow phone typing
  // taps back to back): an answer that came after its edit was given up on
  // matches nothing, and the field's text would be taken as its own edit.
  static constexpr size_t kMaxUnanswered = 512;
  // How many texts the field told before its last one are remembered: a
  // browser under load tells one of them again.
  static constexpr size_t kFormerTexts = 3;

  // A new field, which told known (or nothing).
  void reset(std::optional<TextAround> known);

  // The text the field last told, as far as the keyboard takes it.
  const std::optional<TextAround>& known() const { return known_; }
  // The texts it told before, oldest first.
  const std::deque<TextAround>& former() const { return former_; }
  // The field's text is now next; the one before joins the former texts.
  void setKnown(std::optional<TextAround> next);

  // What the field shows once it applied everything sent.
  const std::optional<TextAround>& current() const { return predicted_.empty() ? known_ : predicted_.back(); }
  // The edits not yet answered, oldest first, each with the text it leaves.
  const std::deque<std::optional<TextAround>>& waiting() const { return predicted_; }
  // Of those, how many went out to the field: only those can be answered.
  size_t sentWaiting() const;

  // A new edit leaving next; its number is made().
  void predict(std::optional<TextAround> next);
  uint64_t made() const { return made_; }
  // The number of the last edit answered (or given up on).
  uint64_t answered() const { return answered_; }
  // The oldest count edits waiting were answered.
  void answer(size_t count);
  void answerAll() { answer(predicted_.size()); }
  // The edits up to ticket went out. A field that never answers: the oldest
  // edits beyond kMaxUnanswered are taken as known. Only what was sent
  // counts: taps far faster than the field answers leave many edits waiting
  // behind a BackSpace, and the field has not had those yet (taken as its
  // text, its true answers later looked like edits of its own).
  void sentUpTo(uint64_t ticket);

 private:
  std::optional<TextAround> known_;
  std::deque<TextAround> former_;
  std::deque<std::optional<TextAround>> predicted_;
  uint64_t made_ = 0;
  uint64_t answered_ = 0;
  uint64_t sent_ = 0;
};

}  // namespace fumblo
