#include "wayland/wayland_reader.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace fumblo {
namespace {

int checked(int fd, const char* what) {
  if (fd < 0) throw std::runtime_error(std::string("cannot make ") + what + " for the Wayland reader");
  return fd;
}

void signal(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

void empty(int fd) {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
}

// poll() that goes on after a signal; false when it failed otherwise.
bool await(pollfd* fds, nfds_t count, int timeoutMs) {
  for (;;) {
    if (poll(fds, count, timeoutMs) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

WaylandReader::WaylandReader(wl_display* display, Mode mode, std::chrono::milliseconds turn)
    : display_(display),
      turn_(turn),
      idle_(wl_display_create_queue(display)),
      wake_(checked(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "an event descriptor")),
      stop_(checked(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "an event descriptor")),
      turnTimer_(checked(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK), "a timer")) {
  thread_ = std::thread([this, mode] { mode == Mode::everyBatch ? readEveryBatch() : standBy(); });
  // Named, so that a profile tells its time from the main thread's.
  pthread_setname_np(thread_.native_handle(), "wayland-reader");
}

WaylandReader::~WaylandReader() {
  signal(stop_);
  thread_.join();
  wl_event_queue_destroy(idle_);
  close(turnTimer_);
  close(stop_);
  close(wake_);
}

void WaylandReader::acknowledge() const { empty(wake_); }

void WaylandReader::wake() const { signal(wake_); }

bool WaylandReader::readOnMainThread() {
  pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
  bool read = true;
  for (int reads = 0; reads < kReadsAtOnce && read; ++reads) {
    if (reads > 0 && (!await(&socket, 1, 0) || socket.revents == 0)) break;
    // Reads without waiting for data; it waits for this thread's own read
    // only while that reads for an away main thread (a turn at most).
    read = wl_display_prepare_read_queue(display_, idle_) == 0 && wl_display_read_events(display_) == 0;
  }
  return read;
}

void WaylandReader::mainWaits() {
  mainAwake_ = false;
  ++mainWaits_;
  const itimerspec never{};
  timerfd_settime(turnTimer_, 0, &never, nullptr);
}

void WaylandReader::mainWakes() {
  mainAwake_ = true;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(turn_);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(turn_ - seconds);
  const itimerspec turn{{0, 0}, {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())}};
  timerfd_settime(turnTimer_, 0, &turn, nullptr);
}

void WaylandReader::readEveryBatch() {
  for (;;) {
    const Read read = readOnce(-1);
    if (read == Read::stop || read == Read::failed) return;
  }
}

WaylandReader::Read WaylandReader::readOnce(int timeoutMs) {
  pollfd watched[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_, POLLIN, 0}};
  if (wl_display_prepare_read_queue(display_, idle_) != 0) {
    // Nothing belongs to the idle queue; only a broken display refuses.
    failed_ = true;
    wake();
    return Read::failed;
  }
  if (!await(watched, 2, timeoutMs)) {
    wl_display_cancel_read(display_);
    failed_ = true;
    wake();
    return Read::failed;
  }
  if (watched[1].revents) {
    wl_display_cancel_read(display_);
    return Read::stop;
  }
  if (watched[0].revents == 0) {
    wl_display_cancel_read(display_);
    return Read::nothing;
  }
  const bool read = wl_display_read_events(display_) == 0;
  if (!read) failed_ = true;
  wake();
  return read ? Read::events : Read::failed;
}

void WaylandReader::standBy() {
  pollfd watched[2] = {{turnTimer_, POLLIN, 0}, {stop_, POLLIN, 0}};
  for (;;) {
    if (!await(watched, 2, -1) || watched[1].revents) return;
    empty(turnTimer_);
    // The main thread woke a turn ago and has not waited since, unless it
    // went to wait just as the timer expired.
    const uint64_t seen = mainWaits_.load();
    if (!mainAwake_.load()) continue;
    ++takeovers_;
    if (!readWhileMainIsAway(seen)) return;
  }
}

bool WaylandReader::readWhileMainIsAway(uint64_t seen) {
  // A turn at most each time, so a main thread back to read never waits
  // longer for this one to let go.
  const int turnMs = static_cast<int>(turn_.count());
  while (mainWaits_.load() == seen) {
    const Read read = readOnce(turnMs);
    if (read == Read::stop || read == Read::failed) return false;
  }
  return true;
}

}  // namespace fumblo
