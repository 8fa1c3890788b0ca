#include "support/manual_queue.h"

#include <algorithm>

namespace fumblo {

TaskHandle ManualQueue::after(double delay, std::function<void()> task) { return schedule(delay, 0, std::move(task)); }

TaskHandle ManualQueue::every(double interval, std::function<void()> task) {
  // A zero interval would spin forever inside advance().
  return schedule(interval, std::max(interval, 1e-6), std::move(task));
}

TaskHandle ManualQueue::schedule(double delay, double interval, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  tasks_.emplace(std::make_pair(now_ + std::max(delay, 0.0), nextSeq_++), Entry{std::move(task), cancelled, interval});
  return TaskHandle(std::move(cancelled));
}

void ManualQueue::advance(double seconds) {
  const Instant target = now_ + std::max(seconds, 0.0);
  while (!tasks_.empty() && tasks_.begin()->first.first <= target) {
    auto node = tasks_.extract(tasks_.begin());
    Entry& entry = node.mapped();
    if (*entry.cancelled) continue;
    now_ = std::max(now_, node.key().first);
    if (entry.interval > 0) {
      // Re-queue before running so the task may cancel its own timer.
      auto task = entry.task;
      tasks_.emplace(std::make_pair(now_ + entry.interval, nextSeq_++), std::move(entry));
      task();
    } else {
      *entry.cancelled = true;  // a one-shot task is spent once it runs
      entry.task();
    }
  }
  now_ = target;
}

size_t ManualQueue::pendingCount() const {
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& kv) { return !*kv.second.cancelled; }));
}

}  // namespace fumblo
