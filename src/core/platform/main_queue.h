#pragma once

#include <functional>
#include <memory>

namespace fumblo {

// Seconds since 1970, always read from a MainQueue so timing rules stay testable.
using Instant = double;

// A scheduled task. Cancels the task when cancelled explicitly or when the
// handle is destroyed, so a task never outlives the object that holds its
// handle. A queue may pass withdraw, called once when a task that has not run
// is cancelled, to take back its timer (a cancelled timer left to fire wakes
// the program for nothing). Move-only.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<bool> cancelled, std::function<void()> withdraw = {})
      : cancelled_(std::move(cancelled)), withdraw_(std::move(withdraw)) {}
  TaskHandle(TaskHandle&& other) noexcept
      : cancelled_(std::move(other.cancelled_)), withdraw_(std::move(other.withdraw_)) {}
  TaskHandle& operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
      cancel();
      cancelled_ = std::move(other.cancelled_);
      withdraw_ = std::move(other.withdraw_);
    }
    return *this;
  }
  TaskHandle(const TaskHandle&) = delete;
  TaskHandle& operator=(const TaskHandle&) = delete;
  ~TaskHandle() { cancel(); }

  void cancel() {
    if (cancelled_ && !*cancelled_) {
      *cancelled_ = true;
      if (withdraw_) withdraw_();
    }
    cancelled_.reset();
    withdraw_ = nullptr;
  }
  // True while the handle refers to a task that is neither cancelled nor,
  // for one-shot tasks, already run.
  bool active() const { return cancelled_ && !*cancelled_; }

 private:
  std::shared_ptr<bool> cancelled_;
  std::function<void()> withdraw_;
};

// The main thread's clock and task queue. Every task runs on the main thread.
class MainQueue {
 public:
  virtual ~MainQueue() = default;
  virtual Instant now() const = 0;
  // Runs task once, delay seconds from now.
  [[nodiscard]] virtual TaskHandle after(double delay, std::function<void()> task) = 0;
  // Runs task every interval seconds, the first time interval seconds from now.
  [[nodiscard]] virtual TaskHandle every(double interval, std::function<void()> task) = 0;
};

// The distant past: any "now - distantPast" is larger than every window.
inline constexpr Instant kDistantPast = -1.0e12;

}  // namespace fumblo
