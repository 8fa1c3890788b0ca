#pragma once

#include <wayland-client.h>

#include <atomic>
#include <thread>

namespace fumblo {

// Reads the compositor's events off the socket on a thread of its own, so
// that a main thread busy painting or saving never leaves them unread: a
// compositor drops a client whose events it cannot deliver (a program that
// moves the focus thousands of times fills the socket in a fraction of a
// second). The events are only queued here; the main thread handles them
// when wakeFd() turns readable, in the order they came.
class WaylandReader {
 public:
  explicit WaylandReader(wl_display* display);
  ~WaylandReader();
  WaylandReader(const WaylandReader&) = delete;
  WaylandReader& operator=(const WaylandReader&) = delete;

  // Readable when events were queued or the connection broke.
  int wakeFd() const { return wake_; }
  // Empties wakeFd() before the queued events are handled.
  void acknowledge() const;
  // Whether reading failed: the connection is gone.
  bool failed() const { return failed_.load(); }

 private:
  void run();
  void wake() const;

  wl_display* display_;
  // A queue no object belongs to, so the thread may always prepare a read:
  // what it reads goes to the objects' own queue.
  wl_event_queue* idle_;
  int wake_ = -1;
  int stop_ = -1;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace fumblo
