#include "wayland/field_pace.h"

namespace fumblo {

void FieldPace::reset() {
  pace_ = Pace::unknown;
  promptAnswers_ = 0;
  lastKey_ = 0;
}

bool FieldPace::answeredLate(uint64_t answered) {
  // A field answers keys as it applies them, step by step and sometimes
  // twice: only an answer to commits alone tells how the field answers them.
  if (lastCommit_ <= answered || lastKey_ > answered) return false;
  // GTK may tell a key's result twice, the second time after the next
  // commit went out: that is no sign of a late field.
  if (lastKey_ != 0 && lastKey_ == answered) return false;
  const bool news = pace_ != Pace::late;
  pace_ = Pace::late;
  promptAnswers_ = 0;
  return news;
}

bool FieldPace::answeredPromptly(bool privateField) {
  if (privateField || pace_ == Pace::prompt) return false;
  if (++promptAnswers_ < kPromptAnswersToTrust) return false;
  pace_ = Pace::prompt;
  return true;
}

}  // namespace fumblo
