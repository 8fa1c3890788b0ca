#pragma once

#include <glib.h>

#include <functional>
#include <memory>

namespace fumblo {

// Says when the main thread's event loop goes to wait for something to
// happen and when it wakes from that wait, by wrapping the poll function of
// GLib's default main context: Qt's loop on the main thread is that context
// when Qt runs on GLib. Only one is installed at a time.
class MainLoopWaits {
 public:
  // Null when Qt's loop on this thread does not run on GLib, or another is
  // installed.
  static std::unique_ptr<MainLoopWaits> install(std::function<void()> waits, std::function<void()> wakes);
  ~MainLoopWaits();  // puts the poll function back
  MainLoopWaits(const MainLoopWaits&) = delete;
  MainLoopWaits& operator=(const MainLoopWaits&) = delete;

 private:
  MainLoopWaits(std::function<void()> waits, std::function<void()> wakes);
  static gint poll(GPollFD* fds, guint count, gint timeoutMs);

  std::function<void()> waits_;
  std::function<void()> wakes_;
  GPollFunc previous_ = nullptr;
};

}  // namespace fumblo
