/*
 * Keeps a map entry for each timer it has running, keyed by Qt's timer id. schedule() starts the
 * timer, files the task and returns a handle that leads back to withdraw(); timer events come in
 * through Timers to fired(), which runs the task and then afterTask.
 */
#include "qtplatform/qt_main_queue.h"

#include <QDateTime>
#include <QTimerEvent>
#include <algorithm>

namespace fumblo {
namespace {

// Rounds to the nearest millisecond and takes a negative delay as zero: 0.0404 s becomes 40.4 +
// 0.5, cut to 40.
int milliseconds(double seconds) { return static_cast<int>(std::max(0.0, seconds) * 1000 + 0.5); }

}  // namespace

// Qt's timers without a QTimer each: started and killed by id.
class QtMainQueue::Timers final : public QObject {
 public:
  explicit Timers(QtMainQueue& queue) : queue_(queue) {}

 protected:
  void timerEvent(QTimerEvent* event) override { queue_.fired(event->timerId()); }

 private:
  QtMainQueue& queue_;
};

QtMainQueue::QtMainQueue()
    : timers_(std::make_unique<Timers>(*this)),
      self_(std::make_shared<QtMainQueue*>(this)),
      start_(QDateTime::currentMSecsSinceEpoch() / 1000.0) {
  elapsed_.start();
}

// The pointer is cleared first, so a handle cancelled from here on finds null and leaves the queue
// alone.
QtMainQueue::~QtMainQueue() {
  *self_ = nullptr;
  timers_.reset();  // kills its timers
}

Instant QtMainQueue::now() const { return start_ + elapsed_.nsecsElapsed() / 1e9; }

TaskHandle QtMainQueue::after(double delay, std::function<void()> task) {
  return schedule(delay, false, std::move(task));
}

TaskHandle QtMainQueue::every(double interval, std::function<void()> task) {
  // An interval of zero would fire on every pass of the event loop.
  return schedule(std::max(0.001, interval), true, std::move(task));
}

TaskHandle QtMainQueue::schedule(double delay, bool repeats, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  const int id = timers_->startTimer(milliseconds(delay), Qt::PreciseTimer);
  if (id == 0) {
    // Qt gives no timer (no event loop on this thread): the task never runs.
    *cancelled = true;
    return TaskHandle(std::move(cancelled));
  }
  tasks_.emplace(id, Task{std::move(task), cancelled, repeats});
  std::weak_ptr<QtMainQueue*> queue = self_;
  return TaskHandle(std::move(cancelled), [queue, id] {
    if (const auto alive = queue.lock(); alive && *alive) (*alive)->withdraw(id);
  });
}

void QtMainQueue::withdraw(int id) {
  if (tasks_.erase(id) > 0) timers_->killTimer(id);
}

void QtMainQueue::fired(int id) {
  const auto found = tasks_.find(id);
  if (found == tasks_.end()) {
    timers_->killTimer(id);
    return;
  }
  if (found->second.repeats) {
    // Copied: the task may cancel itself, which erases its entry.
    const std::function<void()> run = found->second.run;
    run();
  } else {
    Task task = std::move(found->second);
    // Gone from the map before it runs, so a task that cancels its own handle finds nothing to
    // withdraw.
    tasks_.erase(found);
    timers_->killTimer(id);
    *task.cancelled = true;  // spent
    task.run();
  }
  // Reads a member after the task returns, so a task must not destroy the queue.
  if (afterTask) afterTask();
}

}  // namespace fumblo
