#pragma once

#include <wayland-client.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace fumblo {

// Keeps the compositor's events read off the socket even while the main
// thread is busy painting, saving or sending a long burst of edits: a
// compositor drops a client whose events it cannot deliver (a program that
// moves the focus thousands of times fills the socket in a fraction of a
// second). What it reads is only queued: the main thread handles it when
// wakeFd() turns readable, in the order it came.
//
// It works in one of two ways:
// - everyBatch: this thread reads every batch of events and wakes the main
//   thread for it. Two threads wake for each batch.
// - whileMainIsAway: the main thread reads the socket itself
//   (readOnMainThread) whenever it turns readable, and says when its loop
//   goes to wait and when it wakes (mainWaits, mainWakes: a kernel timer set
//   and cleared, no other thread woken). This thread sleeps until the main
//   thread has been awake for a whole turn without waiting, which only a
//   stall does; it then reads for it until the main thread waits again.
//   While the main thread keeps up, a tap wakes no second thread.
class WaylandReader {
 public:
  enum class Mode { everyBatch, whileMainIsAway };
  // How long the main thread may stay away before this one reads for it.
  static constexpr std::chrono::milliseconds kTurn{20};
  // Reads of the socket (each up to what the connection buffers) the main
  // thread makes at most before it handles what it read.
  static constexpr int kReadsAtOnce = 64;

  WaylandReader(wl_display* display, Mode mode, std::chrono::milliseconds turn = kTurn);
  ~WaylandReader();
  WaylandReader(const WaylandReader&) = delete;
  WaylandReader& operator=(const WaylandReader&) = delete;

  // Readable when this thread read events, or the connection broke.
  int wakeFd() const { return wake_; }
  // Empties wakeFd() before the queued events are handled.
  void acknowledge() const;
  // Whether reading failed on this thread: the connection is gone.
  bool failed() const { return failed_.load(); }

  // whileMainIsAway, on the main thread, when the socket is readable: reads
  // everything it holds into the objects' queues, without handling any of
  // it. False when the connection broke.
  bool readOnMainThread();
  // whileMainIsAway: the main thread's loop is about to wait for something
  // to happen, and has woken from that wait.
  void mainWaits();
  void mainWakes();
  // Turns this thread took over reading in whileMainIsAway (for tests and
  // measuring).
  uint64_t takeovers() const { return takeovers_.load(); }

 private:
  enum class Read { events, nothing, stop, failed };
  void readEveryBatch();
  // Waits up to timeoutMs (-1: for ever) for events and reads them into
  // the queues, waking the main thread for them.
  Read readOnce(int timeoutMs);
  void standBy();
  // Reads for the main thread until it waits again; false when it must end.
  bool readWhileMainIsAway(uint64_t seen);
  void wake() const;

  wl_display* display_;
  std::chrono::milliseconds turn_;
  // A queue no object belongs to, so either thread may always prepare a
  // read: what it reads goes to the objects' own queues.
  wl_event_queue* idle_;
  int wake_ = -1;
  int stop_ = -1;
  int turnTimer_ = -1;  // expires when the main thread stayed awake a turn
  std::atomic<bool> failed_{false};
  std::atomic<uint64_t> mainWaits_{0};  // how often the main thread went to wait
  std::atomic<bool> mainAwake_{false};
  std::atomic<uint64_t> takeovers_{0};
  std::thread thread_;
};

}  // namespace fumblo
