#pragma once

#include "platform/feedback.h"

namespace fumblo {

// A desktop has no haptics and no input click; feedback is silent.
class SilentFeedback final : public Feedback {
 public:
  void playInputClick() override {}
  void impact(double) override {}
  void prepare() override {}
};

}  // namespace fumblo
