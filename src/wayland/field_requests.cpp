#include "wayland/field_requests.h"

#include <poll.h>

#include <cerrno>
#include <utility>

namespace fumblo {

void FieldRequests::send(Kind kind, std::function<void()> request) { held_.push_back({kind, std::move(request)}); }

void FieldRequests::focusMoved() {
  std::erase_if(held_, [](const Request& request) { return request.kind == Kind::edit; });
}

FieldRequests::Turn FieldRequests::dispatch() {
  for (int round = 0; round < kRounds; ++round) {
    if (wl_display_dispatch_pending(display_) < 0) return Turn::broken;
    if (held_.empty()) return Turn::done;
    const int caught = caughtUp();
    if (caught < 0) return Turn::broken;
    if (caught > 0) {
      sendHeld();
      return Turn::done;
    }
  }
  return Turn::behind;
}

void FieldRequests::settle() {
  focusMoved();
  sendHeld();
}

int FieldRequests::caughtUp() {
  // Refused while the queue holds events not yet handled.
  if (wl_display_prepare_read(display_) != 0) return 0;
  pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
  int ready;
  do {
    ready = poll(&socket, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    wl_display_cancel_read(display_);
    return ready == 0 ? 1 : -1;
  }
  // Another thread reading too (the reader) makes this wait for it only as
  // long as it takes to read what is there.
  return wl_display_read_events(display_) == 0 ? 0 : -1;
}

void FieldRequests::sendHeld() {
  std::vector<Request> requests = std::exchange(held_, {});
  for (const Request& request : requests) request.send();
}

}  // namespace fumblo
