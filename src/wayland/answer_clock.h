#pragma once

#include <functional>

#include "platform/main_queue.h"
#include "wayland/key_outbox.h"

namespace fumblo {

// When the keyboard last asked a field for something and when the field
// last told its state: what a silence means, and how long what waits for
// the field's answer goes on waiting.
class AnswerClock {
 public:
  // How long the field's answer to a request that predicts nothing (a
  // preedit) is waited for.
  static constexpr double kAnswerWait = 0.5;
  // While edits wait for the field's answer, it is asked again this often.
  static constexpr double kAskEvery = 0.04;
  // A field that tells its text but has gone silent (its program is busy or
  // stopped) is waited for this long before what waits for its answer goes
  // anyway: sent meanwhile, a key would be applied after the requests
  // behind it once the program runs again (toolkits apply the protocol's
  // requests as they read them, keys later).
  static constexpr double kStalledFieldWait = 3.0;

  explicit AnswerClock(const MainQueue& queue) : queue_(queue) {}

  // A new field owes nothing yet.
  void reset() { toldSinceRequest_ = true; }
  // Requests went out: the field owes an answer.
  void requested();
  // The field told its state.
  void told();
  // Whether the field owes an answer to the last request: it has said
  // nothing since, for a while.
  bool owesAnswer() const { return !toldSinceRequest_ && queue_.now() - lastRequestAt_ < kAnswerWait; }

  using OnTimeout = KeyOutbox::OnTimeout;
  // What a barrier with this timeout does when it runs out: where the field
  // is known to answer in time (answersInTime) but has told nothing for that
  // long, it waits on, up to kStalledFieldWait; else it does otherwise.
  std::function<OnTimeout()> unlessStalled(double timeout, std::function<bool()> answersInTime,
                                           std::function<OnTimeout()> otherwise) const;

 private:
  const MainQueue& queue_;
  Instant lastToldAt_ = kDistantPast;
  Instant lastRequestAt_ = kDistantPast;
  bool toldSinceRequest_ = true;
};

}  // namespace fumblo
