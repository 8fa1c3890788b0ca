/*
 * Queues the text expected after each edit and drops it from the front once answered, so the front
 * belongs to edit answered_ + 1.
 */
#include "wayland/field_prediction.h"

#include <algorithm>
#include <utility>

namespace fumblo {

void FieldPrediction::reset(std::optional<TextAround> known) {
  known_ = std::move(known);
  former_.clear();
}

void FieldPrediction::setKnown(std::optional<TextAround> next) {
  if (known_ && known_ != next) {
    former_.push_back(*known_);
    if (former_.size() > kFormerTexts) former_.pop_front();
  }
  known_ = std::move(next);
}

size_t FieldPrediction::sentWaiting() const {
  // answerAll() also counts unsent edits: with sent_ 3 and answered_ 5 the unsigned difference
  // would wrap.
  return std::min<uint64_t>(predicted_.size(), sent_ > answered_ ? sent_ - answered_ : 0);
}

void FieldPrediction::predict(std::optional<TextAround> next) {
  predicted_.push_back(std::move(next));
  ++made_;
}

void FieldPrediction::answer(size_t count) {
  // count must not exceed predicted_.size().
  predicted_.erase(predicted_.begin(), predicted_.begin() + static_cast<long>(count));
  answered_ += count;
}

void FieldPrediction::sentUpTo(uint64_t ticket) {
  sent_ = ticket;
  while (sent_ > answered_ && sent_ - answered_ > kMaxUnanswered) {
    // Taken before answer() erases it; with 513 unanswered, one is given up.
    setKnown(std::move(predicted_.front()));
    answer(1);
  }
}

}  // namespace fumblo
