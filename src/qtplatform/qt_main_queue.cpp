/*
 * Runs delayed and repeating tasks on QTimers owned by the queue, each sharing a cancelled flag
 * with the handle it returns. The flag is read only when the timer fires, and once set neither the
 * task nor afterTask runs.
 */
#include "qtplatform/qt_main_queue.h"

#include <QDateTime>
#include <QTimer>

namespace fumblo {
namespace {

// Rounds to the nearest millisecond, negatives to 0: 0.0156 s gives 15.6 + 0.5, cut to 16.
int milliseconds(double seconds) { return static_cast<int>(std::max(0.0, seconds) * 1000 + 0.5); }

}  // namespace

QtMainQueue::QtMainQueue() : start_(QDateTime::currentMSecsSinceEpoch() / 1000.0) { elapsed_.start(); }

Instant QtMainQueue::now() const { return start_ + elapsed_.nsecsElapsed() / 1e9; }

TaskHandle QtMainQueue::after(double delay, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  auto* timer = new QTimer(&owner_);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer, [this, timer, cancelled, task = std::move(task)] {
    // Deferred, because the timer is still emitting the signal that runs this lambda.
    timer->deleteLater();
    if (*cancelled) return;
    *cancelled = true;  // spent
    task();
    if (afterTask) afterTask();
  });
  timer->start(milliseconds(delay));
  return TaskHandle(std::move(cancelled));
}

TaskHandle QtMainQueue::every(double interval, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  auto* timer = new QTimer(&owner_);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer, [this, timer, cancelled, task = std::move(task)] {
    if (*cancelled) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    task();
    if (afterTask) afterTask();
  });
  // At 0 ms the timer would fire on every pass of the event loop.
  timer->start(std::max(1, milliseconds(interval)));
  return TaskHandle(std::move(cancelled));
}

}  // namespace fumblo
