#pragma once

#include <wayland-client.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace fumblo {

// Keeps the compositor's events read off the socket even while the main
// thread is busy painting or saving: a compositor drops a client whose
// events it cannot deliver (a program that moves the focus thousands of
// times fills the socket in a fraction of a second).
//
// The main thread reads the socket itself (readOnMainThread) whenever it
// turns readable, so while it keeps up a tap wakes no second thread and
// passes nothing between threads. This thread only watches: when events have
// waited unread for a whole turn, it reads them for the main thread, in the
// order they came, until the main thread reads again, and makes wakeFd()
// readable for them to be handled.
class WaylandReader {
 public:
  // How long events may wait for the main thread before this one reads.
  static constexpr std::chrono::milliseconds kTurn{20};

  explicit WaylandReader(wl_display* display, std::chrono::milliseconds turn = kTurn);
  ~WaylandReader();
  WaylandReader(const WaylandReader&) = delete;
  WaylandReader& operator=(const WaylandReader&) = delete;

  // Readable when this thread read events, or the connection broke.
  int wakeFd() const { return wake_; }
  // Empties wakeFd() before the queued events are handled: the main thread
  // is back, and reads for itself again.
  void acknowledge() const;
  // Whether reading failed on this thread: the connection is gone.
  bool failed() const { return failed_.load(); }
  // On the main thread, when the socket is readable: handles the events
  // already queued for the main thread if they keep it from reading, then
  // reads what the socket holds into the queues. False when the connection
  // broke.
  bool readOnMainThread();
  // Turns this thread took over reading (for tests and measuring).
  uint64_t takeovers() const { return takeovers_.load(); }

 private:
  void run();
  // Reads for the main thread until it reads again; false when it must end.
  bool readWhileMainIsAway(uint64_t seen);
  void wake() const;

  wl_display* display_;
  int turnMs_;
  // A queue no object belongs to, so the thread may always prepare a read:
  // what it reads goes to the objects' own queue.
  wl_event_queue* idle_;
  int wake_ = -1;
  int stop_ = -1;
  std::atomic<bool> failed_{false};
  // Counts the main thread's reads and returns (acknowledge is one).
  mutable std::atomic<uint64_t> mainReads_{0};
  std::atomic<uint64_t> takeovers_{0};
  std::thread thread_;
};

}  // namespace fumblo
