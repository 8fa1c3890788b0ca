#include "wayland/main_loop_waits.h"

#include <QAbstractEventDispatcher>

namespace fumblo {
namespace {

// GLib's poll function takes no data of its own: the one installed.
MainLoopWaits* installed = nullptr;

}  // namespace

std::unique_ptr<MainLoopWaits> MainLoopWaits::install(std::function<void()> waits, std::function<void()> wakes) {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (installed || !dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) return nullptr;
  return std::unique_ptr<MainLoopWaits>(new MainLoopWaits(std::move(waits), std::move(wakes)));
}

MainLoopWaits::MainLoopWaits(std::function<void()> waits, std::function<void()> wakes)
    : waits_(std::move(waits)), wakes_(std::move(wakes)) {
  GMainContext* context = g_main_context_default();
  previous_ = g_main_context_get_poll_func(context);
  installed = this;
  g_main_context_set_poll_func(context, &MainLoopWaits::poll);
}

MainLoopWaits::~MainLoopWaits() {
  g_main_context_set_poll_func(g_main_context_default(), previous_);
  installed = nullptr;
}

gint MainLoopWaits::poll(GPollFD* fds, guint count, gint timeoutMs) {
  MainLoopWaits& self = *installed;
  // A look that cannot wait is no wait: the loop stays awake.
  if (timeoutMs == 0) return self.previous_(fds, count, 0);
  self.waits_();
  const gint ready = self.previous_(fds, count, timeoutMs);
  self.wakes_();
  return ready;
}

}  // namespace fumblo
