#pragma once

#include "platform/feedback.h"

namespace fumblo {

// Plays nothing: where the system has no feedback service, keys are silent.
class SilentFeedback final : public Feedback {
 public:
  void playInputClick() override {}
  void impact(double) override {}
  void prepare() override {}
};

}  // namespace fumblo
