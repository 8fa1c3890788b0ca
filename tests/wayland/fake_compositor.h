#pragma once

// The compositor's end of a Wayland connection for unit tests: it writes raw
// events and never reads the client's requests.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <vector>
#include <cstdint>

namespace fumblo {

class FakeCompositor {
 public:
  FakeCompositor() {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) == 0) {
      client_ = wl_display_connect_to_fd(ends[0]);
      server_ = ends[1];
    }
  }
  ~FakeCompositor() {
    if (server_ >= 0) close(server_);
    if (client_) wl_display_disconnect(client_);
  }
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;
  wl_display* client() const { return client_; }

  // Sends wl_callback.done(serial) to object `id`, waiting (bounded) while
  // the socket is full; false if it stayed full.
  bool sendDone(uint32_t id, uint32_t serial) const {
    const std::array<uint32_t, 3> message{id, (12u << 16) | 0u, serial};
    pollfd writable{server_, POLLOUT, 0};
    if (poll(&writable, 1, 5000) != 1) return false;
    return write(server_, message.data(), sizeof message) == static_cast<ssize_t>(sizeof message);
  }
  // Sends `count` of them at once, serials from `first`, as one write.
  bool sendDones(uint32_t id, uint32_t first, uint32_t count) const {
    std::vector<uint32_t> messages;
    for (uint32_t serial = first; serial < first + count; ++serial) {
      messages.insert(messages.end(), {id, (12u << 16) | 0u, serial});
    }
    const auto* bytes = reinterpret_cast<const char*>(messages.data());
    size_t left = messages.size() * sizeof(uint32_t);
    while (left > 0) {
      pollfd writable{server_, POLLOUT, 0};
      if (poll(&writable, 1, 5000) != 1) return false;
      const ssize_t written = write(server_, bytes, left);
      if (written <= 0) return false;
      bytes += written;
      left -= static_cast<size_t>(written);
    }
    return true;
  }
  void hangUp() {
    close(server_);
    server_ = -1;
  }

 private:
  wl_display* client_ = nullptr;
  int server_ = -1;
};

// A callback object the fake compositor can send done events to, any number
// of times, each handled by `handle`.
template <typename Handle>
class CallbackObject {
 public:
  CallbackObject(wl_display* display, Handle handle) : callback_(wl_display_sync(display)), handle_(handle) {
    static const wl_callback_listener listener{
        [](void* data, wl_callback*, uint32_t serial) { static_cast<CallbackObject*>(data)->handle_(serial); }};
    wl_callback_add_listener(callback_, &listener, this);
  }
  ~CallbackObject() { wl_callback_destroy(callback_); }
  CallbackObject(const CallbackObject&) = delete;
  CallbackObject& operator=(const CallbackObject&) = delete;
  uint32_t id() const { return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(callback_)); }

 private:
  wl_callback* callback_;
  Handle handle_;
};

}  // namespace fumblo
