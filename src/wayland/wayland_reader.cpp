/*
 * Runs one background thread that moves events from the Wayland socket into their queues and
 * reports each batch to the main thread through an eventfd. A second eventfd carries the opposite
 * signal, from the destructor to the thread. Each prepared read in the loop ends in either a read
 * or a cancel, as libwayland requires before the next one.
 */
#include "wayland/wayland_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

}  // namespace

WaylandReader::WaylandReader(wl_display* display)
    : display_(display), idle_(wl_display_create_queue(display)), wake_(makeEventFd()), stop_(makeEventFd()) {
  thread_ = std::thread([this] { run(); });
}

WaylandReader::~WaylandReader() {
  signal(stop_);
  // Joined before the clean-up below, because run() still uses the idle queue and both
  // descriptors.
  thread_.join();
  wl_event_queue_destroy(idle_);
  close(stop_);
  close(wake_);
}

void WaylandReader::acknowledge() const {
  // One read takes the whole counter back to zero, so several wakes collapse into one
  // acknowledgement; with none pending the non-blocking read returns at once.
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
}

void WaylandReader::wake() const { signal(wake_); }

void WaylandReader::run() {
  pollfd watched[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_, POLLIN, 0}};
  for (;;) {
    if (wl_display_prepare_read_queue(display_, idle_) != 0) {
      // Nothing belongs to the idle queue; only a broken display refuses.
      failed_ = true;
      wake();
      return;
    }
    if (poll(watched, 2, -1) < 0) {
      wl_display_cancel_read(display_);
      if (errno == EINTR) continue;
      failed_ = true;
      wake();
      return;
    }
    if (watched[1].revents) {
      wl_display_cancel_read(display_);
      return;
    }
    if (watched[0].revents == 0) {
      wl_display_cancel_read(display_);
      continue;
    }
    const bool read = wl_display_read_events(display_) == 0;
    if (!read) failed_ = true;
    wake();
    if (!read) return;
  }
}

}  // namespace fumblo
