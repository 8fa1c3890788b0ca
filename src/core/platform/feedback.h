#pragma once

namespace fumblo {

// Key-press feedback: the input click and a light impact with an intensity.
class Feedback {
 public:
  virtual ~Feedback() = default;
  virtual void playInputClick() = 0;
  virtual void impact(double intensity) = 0;
  virtual void prepare() = 0;
};

}  // namespace fumblo
