#include "wayland/wayland_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace fumblo {
namespace {

int makeEventFd() {
  const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) throw std::runtime_error("cannot make an event descriptor for the Wayland reader");
  return fd;
}

void signal(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

// poll() that goes on after a signal; false when it failed otherwise.
bool await(pollfd* fds, nfds_t count, int timeoutMs) {
  for (;;) {
    if (poll(fds, count, timeoutMs) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

WaylandReader::WaylandReader(wl_display* display, std::chrono::milliseconds turn)
    : display_(display),
      turnMs_(static_cast<int>(turn.count())),
      idle_(wl_display_create_queue(display)),
      wake_(makeEventFd()),
      stop_(makeEventFd()) {
  thread_ = std::thread([this] { run(); });
}

WaylandReader::~WaylandReader() {
  signal(stop_);
  thread_.join();
  wl_event_queue_destroy(idle_);
  close(stop_);
  close(wake_);
}

void WaylandReader::acknowledge() const {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
  // Back without anything left to read, it would otherwise leave this
  // thread reading for it until the compositor next said something.
  ++mainReads_;
}

void WaylandReader::wake() const { signal(wake_); }

bool WaylandReader::readOnMainThread() {
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  // Reads without waiting for data; it waits for the watcher only while that
  // reads for an away main thread (a turn at most).
  const bool read = wl_display_read_events(display_) == 0;
  ++mainReads_;
  return read;
}

void WaylandReader::run() {
  pollfd watched[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_, POLLIN, 0}};
  for (;;) {
    // Something came (the main thread hears it too).
    if (!await(watched, 2, -1) || watched[1].revents) return;
    const uint64_t seen = mainReads_.load();
    // The main thread's turn to read it.
    if (!await(&watched[1], 1, turnMs_) || watched[1].revents) return;
    if (mainReads_.load() != seen) continue;
    // Not read in a whole turn, and still there: the main thread is away.
    if (!await(watched, 1, 0)) return;
    if (watched[0].revents == 0) continue;
    ++takeovers_;
    if (!readWhileMainIsAway(seen)) return;
  }
}

bool WaylandReader::readWhileMainIsAway(uint64_t seen) {
  pollfd watched[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_, POLLIN, 0}};
  while (mainReads_.load() == seen) {
    if (wl_display_prepare_read_queue(display_, idle_) != 0) {
      // Nothing belongs to the idle queue; only a broken display refuses.
      failed_ = true;
      wake();
      return false;
    }
    // A turn at most, so a main thread back to read never waits longer
    // for this one to let go.
    if (!await(watched, 2, turnMs_)) {
      wl_display_cancel_read(display_);
      failed_ = true;
      wake();
      return false;
    }
    if (watched[1].revents) {
      wl_display_cancel_read(display_);
      return false;
    }
    if (watched[0].revents == 0) {
      wl_display_cancel_read(display_);
      continue;
    }
    const bool read = wl_display_read_events(display_) == 0;
    if (!read) failed_ = true;
    wake();
    if (!read) return false;
  }
  return true;
}

}  // namespace fumblo
