#pragma once

#include <vector>

#include "platform/feedback.h"

namespace fumblo {

// Holds what the keyboard asks to play until the shell releases it, then
// plays it on `played` in the order asked. A shell that answers a touch
// with a frame releases after sending the frame: the pressed key reaches
// the screen first, and its click and vibration follow a fraction of a
// millisecond later. The shell releases after everything it handles, so
// nothing is held for longer than the work that asked for it.
class HeldFeedback final : public Feedback {
 public:
  // `played` must outlive this.
  explicit HeldFeedback(Feedback& played) : played_(played) {}

  void playInputClick() override { held_.push_back({Call::click, 0}); }
  void impact(double intensity) override { held_.push_back({Call::impact, intensity}); }
  void prepare() override { held_.push_back({Call::prepare, 0}); }

  // Plays and forgets everything held.
  void release();

 private:
  struct Call {
    enum Kind { click, impact, prepare } kind;
    double intensity;
  };
  Feedback& played_;
  std::vector<Call> held_;
};

}  // namespace fumblo
