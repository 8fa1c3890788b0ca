#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/main_queue.h"

namespace fumblo {

// A virtual clock for tests and headless sessions: time only moves when
// advance() is called, and due tasks run in due order (ties in the order they
// were scheduled), each seeing now() equal to its due time.
class ManualQueue final : public MainQueue {
 public:
  // 2026-01-01T00:00:00Z unless told otherwise.
  explicit ManualQueue(Instant start = 1767225600.0) : now_(start) {}

  Instant now() const override { return now_; }
  TaskHandle after(double delay, std::function<void()> task) override;
  TaskHandle every(double interval, std::function<void()> task) override;

  // Moves the clock forward by seconds, running every task that falls due.
  void advance(double seconds);
  // Runs the tasks due now without moving the clock.
  void runDue() { advance(0); }
  // Number of scheduled tasks that have not been cancelled.
  size_t pendingCount() const;

 private:
  struct Entry {
    std::function<void()> task;
    std::shared_ptr<bool> cancelled;
    double interval = 0;  // > 0 for repeating timers
  };
  TaskHandle schedule(double delay, double interval, std::function<void()> task);

  Instant now_;
  uint64_t nextSeq_ = 0;
  std::map<std::pair<Instant, uint64_t>, Entry> tasks_;
};

}  // namespace fumblo
