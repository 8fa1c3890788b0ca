#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>

#include "platform/main_queue.h"

namespace fumblo {

// The main queue on Qt's event loop: a Qt timer per task and a clock that
// starts at the wall time of creation and then runs monotonically. A
// cancelled task's timer stops at once, and a spent one goes without an
// event posted for it: a keyboard arms and cancels timers on every tap, and
// each of those would wake the program once more.
class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  ~QtMainQueue() override;
  QtMainQueue(const QtMainQueue&) = delete;
  QtMainQueue& operator=(const QtMainQueue&) = delete;
  Instant now() const override;
  TaskHandle after(double delay, std::function<void()> task) override;
  TaskHandle every(double interval, std::function<void()> task) override;
  // Timers not yet fired nor cancelled.
  size_t pendingTimers() const { return tasks_.size(); }

  // Runs after every task, so a view can repaint what a timer changed.
  std::function<void()> afterTask;

 private:
  struct Task {
    std::function<void()> run;
    std::shared_ptr<bool> cancelled;
    bool repeats = false;
  };
  class Timers;
  TaskHandle schedule(double delay, bool repeats, std::function<void()> task);
  void fired(int id);
  void withdraw(int id);

  std::unique_ptr<Timers> timers_;
  std::map<int, Task> tasks_;  // by timer id
  // Lets a handle that outlives the queue know it is gone.
  std::shared_ptr<QtMainQueue*> self_;
  Instant start_;
  QElapsedTimer elapsed_;
};

}  // namespace fumblo
