#pragma once

#include <cstddef>
#include <deque>

namespace fumblo {

// How often a keyboard the compositor dropped connects again. A compositor
// drops a client whose events it could not deliver (a program that floods
// it while the keyboard is stalled); the keyboard then connects again at
// once, so the user keeps a keyboard. A compositor that keeps dropping it
// means something else is wrong: after kMaxDrops within kWindow seconds it
// stops trying.
class ReconnectBudget {
 public:
  static constexpr size_t kMaxDrops = 3;
  static constexpr double kWindow = 60.0;

  // A drop at `now` (seconds on any steady clock): whether to connect again.
  bool allowAfterDropAt(double now) {
    while (!drops_.empty() && now - drops_.front() >= kWindow) drops_.pop_front();
    drops_.push_back(now);
    return drops_.size() <= kMaxDrops;
  }

 private:
  std::deque<double> drops_;
};

}  // namespace fumblo
