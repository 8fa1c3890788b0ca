// The reader thread keeps the socket drained while the main thread handles
// nothing, so a compositor never finds it full; the events wait, in order,
// for the main thread. A main thread that keeps up reads them itself, and
// the reader thread then stands by. A keyboard dropped all the same connects
// again, a few times a minute at most.
#include "wayland/wayland_reader.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "wayland/fake_compositor.h"
#include "wayland/reconnect_budget.h"

namespace fumblo {
namespace {

bool awaitWake(const WaylandReader& reader) {
  pollfd readable{reader.wakeFd(), POLLIN, 0};
  if (poll(&readable, 1, 5000) != 1) return false;
  reader.acknowledge();
  return true;
}

void collect(void* data, wl_callback*, uint32_t serial) {
  static_cast<std::vector<uint32_t>*>(data)->push_back(serial);
}
const wl_callback_listener kCollect{collect};

// A callback the fake compositor sends its events to: each one's serial is
// collected as the main thread handles it.
struct CollectedEvents {
  explicit CollectedEvents(wl_display* display) : callback(wl_display_sync(display)) {
    wl_callback_add_listener(callback, &kCollect, &serials);
  }
  ~CollectedEvents() { wl_callback_destroy(callback); }
  uint32_t id() const { return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(callback)); }
  bool inOrder() const {
    for (uint32_t serial = 0; serial < serials.size(); ++serial) {
      if (serials[serial] != serial) return false;
    }
    return true;
  }

  wl_callback* callback;
  std::vector<uint32_t> serials;
};

// A main thread that stalls (woken, then away) finds nothing lost when it is
// back, whether the reader reads every batch or stands by for a stall.
class WaylandReaderModeTest : public testing::TestWithParam<WaylandReader::Mode> {};

TEST_P(WaylandReaderModeTest, KeepsTheSocketDrainedWhileTheMainThreadIsBusyAndKeepsTheOrder) {
  FakeCompositor compositor;
  CollectedEvents events(compositor.client());
  const std::vector<uint32_t>& serials = events.serials;
  WaylandReader reader(compositor.client(), GetParam());
  reader.mainWakes();

  // Far more than a socket holds (about 200 KB), with nothing handled.
  constexpr uint32_t kEvents = 200'000;
  for (uint32_t serial = 0; serial < kEvents; ++serial) {
    ASSERT_TRUE(compositor.sendDone(events.id(), serial)) << "the socket stayed full at event " << serial;
  }
  EXPECT_TRUE(serials.empty()) << "events are handled on the main thread only";
  while (serials.size() < kEvents) {
    ASSERT_GE(wl_display_dispatch_pending(compositor.client()), 0);
    if (serials.size() < kEvents) {
      ASSERT_TRUE(awaitWake(reader)) << serials.size() << " events arrived";
    }
  }
  EXPECT_TRUE(events.inOrder());
  EXPECT_FALSE(reader.failed());
  if (GetParam() == WaylandReader::Mode::whileMainIsAway) {
    EXPECT_GE(reader.takeovers(), 1u);
  }
}

TEST_P(WaylandReaderModeTest, SaysWhenTheCompositorHangsUp) {
  FakeCompositor compositor;
  WaylandReader reader(compositor.client(), GetParam());
  reader.mainWakes();
  compositor.hangUp();
  while (!reader.failed()) ASSERT_TRUE(awaitWake(reader));
  EXPECT_LT(wl_display_dispatch_pending(compositor.client()), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, WaylandReaderModeTest,
                         testing::Values(WaylandReader::Mode::everyBatch, WaylandReader::Mode::whileMainIsAway));

// A main thread that reads as events come, and says when it waits, leaves
// the reader thread nothing to do: it never reads nor wakes the main thread
// (a turn of a second, so a busy test machine cannot make the main thread
// look away). Each read drains the socket, far past what one read of the
// connection holds.
TEST(WaylandReaderTest, LeavesTheReadingToAMainThreadThatKeepsUp) {
  FakeCompositor compositor;
  CollectedEvents events(compositor.client());
  WaylandReader reader(compositor.client(), WaylandReader::Mode::whileMainIsAway, std::chrono::seconds(1));
  constexpr uint32_t kEvents = 20'000;
  constexpr uint32_t kBurst = 2'000;  // 24 KB, six times the connection's buffer
  pollfd socket{wl_display_get_fd(compositor.client()), POLLIN, 0};
  for (uint32_t first = 0; first < kEvents; first += kBurst) {
    ASSERT_TRUE(compositor.sendDones(events.id(), first, kBurst)) << "the socket stayed full at event " << first;
    reader.mainWaits();
    ASSERT_EQ(poll(&socket, 1, 5000), 1);
    reader.mainWakes();
    ASSERT_TRUE(reader.readOnMainThread());
    ASSERT_GE(wl_display_dispatch_pending(compositor.client()), 0);
    ASSERT_EQ(events.serials.size(), first + kBurst) << "one read left events on the socket";
  }
  reader.mainWaits();
  EXPECT_TRUE(events.inOrder());
  EXPECT_EQ(reader.takeovers(), 0u);
  pollfd woken{reader.wakeFd(), POLLIN, 0};
  EXPECT_EQ(poll(&woken, 1, 0), 0) << "the main thread was woken for events it read itself";
}

// A keyboard the compositor dropped connects again, but not without end: a
// compositor that keeps dropping it is not helped by more tries.
TEST(ReconnectBudgetTest, ConnectsAgainAfterAFewDropsAMinuteOnly) {
  ReconnectBudget budget;
  EXPECT_TRUE(budget.allowAfterDropAt(0.0));
  EXPECT_TRUE(budget.allowAfterDropAt(10.0));
  EXPECT_TRUE(budget.allowAfterDropAt(20.0));
  EXPECT_FALSE(budget.allowAfterDropAt(30.0)) << "a fourth drop within a minute";
  ReconnectBudget spread;
  for (double at = 0; at < 600; at += 25) EXPECT_TRUE(spread.allowAfterDropAt(at)) << "a drop at " << at << " s";
}

}  // namespace
}  // namespace fumblo
