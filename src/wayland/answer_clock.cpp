/*
 * Stamps the queue's time on requests and answers, and builds the function that decides, when a
 * timeout runs out, whether to wait on.
 */
#include "wayland/answer_clock.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace fumblo {

void AnswerClock::requested() {
  lastRequestAt_ = queue_.now();
  toldSinceRequest_ = false;
}

void AnswerClock::told() {
  lastToldAt_ = queue_.now();
  toldSinceRequest_ = true;
}

std::function<AnswerClock::OnTimeout()> AnswerClock::unlessStalled(double timeout, std::function<bool()> answersInTime,
                                                                   std::function<OnTimeout()> otherwise) const {
  // Shared by copies of the returned function, so the sum carries over: with a timeout of 0.5 the
  // sixth run reaches 3.0 and waits no more.
  auto waited = std::make_shared<double>(0);
  return [this, timeout, waited, answersInTime = std::move(answersInTime), otherwise = std::move(otherwise)] {
    *waited += timeout;
    // Asked every kAskEvery, a running field answers within that.
    const bool silent = queue_.now() - lastToldAt_ >= std::min(timeout, 2 * kAskEvery);
    if (silent && *waited < kStalledFieldWait && answersInTime()) return OnTimeout::wait;
    return otherwise();
  };
}

}  // namespace fumblo
