#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "platform/main_queue.h"

namespace fumblo {

// The main queue on Qt's event loop: QTimer tasks and a clock that starts at
// the wall time of creation and then runs monotonically.
class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  Instant now() const override;
  TaskHandle after(double delay, std::function<void()> task) override;
  TaskHandle every(double interval, std::function<void()> task) override;

  // Runs after every task, so a view can repaint what a timer changed.
  std::function<void()> afterTask;

 private:
  QObject owner_;  // timers die with the queue
  Instant start_;
  QElapsedTimer elapsed_;
};

}  // namespace fumblo
