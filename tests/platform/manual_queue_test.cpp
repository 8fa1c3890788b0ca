/*
 * Drives a queue whose clock moves only when a test advances it, so due times can be compared
 * exactly. Scheduling returns a handle that owns the task: cancelling, destroying or reassigning
 * it keeps a pending task from running.
 */
#include "support/manual_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace fumblo {
namespace {

TEST(ManualQueue, RunsTasksInDueOrderAtTheirTime) {
  ManualQueue queue(100);
  std::vector<std::pair<int, double>> ran;
  auto late = queue.after(2, [&] { ran.emplace_back(2, queue.now()); });
  auto early = queue.after(1, [&] { ran.emplace_back(1, queue.now()); });
  auto tie = queue.after(1, [&] { ran.emplace_back(3, queue.now()); });
  queue.advance(0.5);
  EXPECT_TRUE(ran.empty());
  // One advance goes from 100.5 to 105.5, yet each task reads its own due time, 101 or 102, from
  // the clock. The two due at 101 run in the order they were scheduled.
  queue.advance(5);
  EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{1, 101}, {3, 101}, {2, 102}}));
  EXPECT_DOUBLE_EQ(queue.now(), 105.5);
  EXPECT_FALSE(early.active());
}

TEST(ManualQueue, CancelledAndDroppedTasksNeverRun) {
  ManualQueue queue;
  int runs = 0;
  auto cancelled = queue.after(1, [&] { ++runs; });
  cancelled.cancel();
  {
    auto dropped = queue.after(1, [&] { ++runs; });
  }  // its owner went away
  queue.advance(2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(ManualQueue, RepeatsUntilCancelledEvenFromInside) {
  ManualQueue queue(0);
  std::vector<double> ticks;
  TaskHandle timer;
  // The handle is declared first so the task can capture it and cancel itself on the third tick,
  // at 0.75, well before the advance ends at 10.
  timer = queue.every(0.25, [&] {
    ticks.push_back(queue.now());
    if (ticks.size() == 3) timer.cancel();
  });
  queue.advance(10);
  EXPECT_EQ(ticks, (std::vector<double>{0.25, 0.5, 0.75}));
}

TEST(ManualQueue, TasksScheduledWhileRunningRunWhenDue) {
  ManualQueue queue(0);
  std::vector<double> ran;
  TaskHandle inner;
  // The inner handle lives outside the outer task; a local one would be destroyed on return and
  // cancel the new task, due at 1 + 0.5 = 1.5.
  auto outer = queue.after(1, [&] { inner = queue.after(0.5, [&] { ran.push_back(queue.now()); }); });
  queue.advance(1.4);
  EXPECT_TRUE(ran.empty());
  queue.advance(0.2);
  EXPECT_EQ(ran, (std::vector<double>{1.5}));
}

TEST(ManualQueue, ReassigningAHandleCancelsTheOldTask) {
  ManualQueue queue;
  int first = 0, second = 0;
  TaskHandle handle = queue.after(1, [&] { ++first; });
  handle = queue.after(1, [&] { ++second; });
  queue.advance(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace fumblo
