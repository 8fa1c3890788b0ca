#pragma once

#include <vector>

namespace fumblo {

// Key-press feedback: the input click and a light impact with an intensity.
class Feedback {
 public:
  virtual ~Feedback() = default;
  virtual void playInputClick() = 0;
  virtual void impact(double intensity) = 0;
  virtual void prepare() = 0;
};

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
