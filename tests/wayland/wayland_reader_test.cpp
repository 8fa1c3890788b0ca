// The reader thread keeps the socket drained while the main thread handles
// nothing, so a compositor never finds it full; the events wait, in order,
// for the main thread. A keyboard dropped all the same connects again, a
// few times a minute at most.
#include "wayland/wayland_reader.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <vector>

#include "wayland/reconnect_budget.h"

namespace fumblo {
namespace {

// The compositor's end of a connection: writes raw events, never reads.
class FakeCompositor {
 public:
  FakeCompositor() {
    std::array<int, 2> ends{};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    client_ = wl_display_connect_to_fd(ends[0]);
    server_ = ends[1];
  }
  ~FakeCompositor() {
    if (server_ >= 0) close(server_);
    wl_display_disconnect(client_);
  }
  wl_display* client() const { return client_; }

  // Sends wl_callback.done(serial) to object `id`, waiting (bounded) while
  // the socket is full; false if it stayed full.
  bool sendDone(uint32_t id, uint32_t serial) const {
    const std::array<uint32_t, 3> message{id, (12u << 16) | 0u, serial};
    pollfd writable{server_, POLLOUT, 0};
    if (poll(&writable, 1, 5000) != 1) return false;
    return write(server_, message.data(), sizeof message) == static_cast<ssize_t>(sizeof message);
  }
  void hangUp() {
    close(server_);
    server_ = -1;
  }

 private:
  wl_display* client_ = nullptr;
  int server_ = -1;
};

bool awaitWake(const WaylandReader& reader) {
  pollfd readable{reader.wakeFd(), POLLIN, 0};
  if (poll(&readable, 1, 5000) != 1) return false;
  reader.acknowledge();
  return true;
}

void collect(void* data, wl_callback*, uint32_t serial) { static_cast<std::vector<uint32_t>*>(data)->push_back(serial); }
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
