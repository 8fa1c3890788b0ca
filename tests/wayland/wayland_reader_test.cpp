// The reader thread keeps the socket drained while the main thread handles
// nothing, so a compositor never finds it full; the events wait, in order,
// for the main thread. A keyboard dropped all the same connects again, a
// few times a minute at most.
#include "wayland/wayland_reader.h"

#include <gtest/gtest.h>
#include <poll.h>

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

TEST(WaylandReaderTest, KeepsTheSocketDrainedWhileTheMainThreadIsBusyAndKeepsTheOrder) {
  FakeCompositor compositor;
  std::vector<uint32_t> serials;
  wl_callback* callback = wl_display_sync(compositor.client());
  wl_callback_add_listener(callback, &kCollect, &serials);
  const uint32_t id = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(callback));
  const WaylandReader reader(compositor.client());

  // Far more than a socket holds (about 200 KB), with nothing handled.
  constexpr uint32_t kEvents = 200'000;
  for (uint32_t serial = 0; serial < kEvents; ++serial) {
    ASSERT_TRUE(compositor.sendDone(id, serial)) << "the socket stayed full at event " << serial;
  }
  EXPECT_TRUE(serials.empty()) << "events are handled on the main thread only";
  while (serials.size() < kEvents) {
    ASSERT_GE(wl_display_dispatch_pending(compositor.client()), 0);
    if (serials.size() < kEvents) {
      ASSERT_TRUE(awaitWake(reader)) << serials.size() << " events arrived";
    }
  }
  for (uint32_t serial = 0; serial < kEvents; ++serial) ASSERT_EQ(serials[serial], serial);
  EXPECT_FALSE(reader.failed());
  wl_callback_destroy(callback);
}

TEST(WaylandReaderTest, SaysWhenTheCompositorHangsUp) {
  FakeCompositor compositor;
  const WaylandReader reader(compositor.client());
  compositor.hangUp();
  while (!reader.failed()) ASSERT_TRUE(awaitWake(reader));
  EXPECT_LT(wl_display_dispatch_pending(compositor.client()), 0);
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
