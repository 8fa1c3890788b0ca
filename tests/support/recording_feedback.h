#pragma once

#include <vector>

#include "platform/feedback.h"

namespace fumblo {

// Keeps every call, for tests and headless sessions.
class RecordingFeedback final : public Feedback {
 public:
  void playInputClick() override { ++clicks; }
  void impact(double intensity) override { impacts.push_back(intensity); }
  void prepare() override { ++prepares; }

  int clicks = 0;
  int prepares = 0;
  std::vector<double> impacts;
};

}  // namespace fumblo
