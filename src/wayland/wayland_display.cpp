/*
 * Connects to the compositor, binds the globals it announces and handles its events on the Qt
 * event loop. The constructor waits for the globals and the first output descriptions;
 * attachToEventLoop then leads socket activity, reader wake-ups and the moment before the loop
 * sleeps to dispatchPendingAndFlush, which handles events through FieldRequests and then sends the
 * requests made. A broken connection ends in lost(), which sets gone_ to stop further dispatching
 * and flushing and reports the cause through onGone. Listeners hold raw pointers to the display or
 * to an OutputInfo, so neither may move while its proxies live.
 */
#include "wayland/wayland_display.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <stdexcept>

#include "input-method-unstable-v1-client-protocol.h"
#include "input-method-unstable-v2-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wayland/layer_shell_protocol.h"
#include "wayland/main_loop_waits.h"

namespace fumblo {
namespace {

void outputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t transform) {
  static_cast<OutputInfo*>(data)->transform = transform;
}
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // An output may list several modes; only the current one gives its size.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto& info = *static_cast<OutputInfo*>(data);
  info.width = width;
  info.height = height;
}
// Ends a batch of geometry, mode and scale events. The callback waits for it so that nobody
// computes a size from a new mode and an old transform.
void outputDone(void* data, wl_output*) {
  const auto& info = *static_cast<OutputInfo*>(data);
  if (info.changed) info.changed();
}
void outputScale(void* data, wl_output*, int32_t factor) {
  static_cast<OutputInfo*>(data)->scale = std::max(1, factor);
}
// The two null entries are for the name and description events of wl_output version 4, which
// cannot come because outputs are bound at version 2 at most.
const wl_output_listener kOutputListener{outputGeometry, outputMode, outputDone, outputScale, nullptr, nullptr};

// Asks for at most the version this program was written for.
template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  // Binding above the offered version is a protocol error, and binding above the wanted one could
  // bring events the listeners have no handler for: offered 4 and wanted 2 binds 2.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

const wl_callback_listener WaylandDisplay::kSyncListener{&WaylandDisplay::syncDone};

void WaylandDisplay::syncDone(void* data, wl_callback* callback, uint32_t) {
  auto& self = *static_cast<WaylandDisplay*>(data);
  const auto found = self.syncs_.find(callback);
  wl_callback_destroy(callback);
  if (found == self.syncs_.end()) return;
  // The entry leaves the map before done runs: done may ask for another sync, whose callback can
  // reuse the address just freed, and emplace would drop it if the old key were still there.
  const std::function<void()> done = std::move(found->second);
  self.syncs_.erase(found);
  if (done) done();
}

const wl_registry_listener WaylandDisplay::kRegistryListener{&WaylandDisplay::global, &WaylandDisplay::globalRemove};

WaylandDisplay::WaylandDisplay() {
  display_ = wl_display_connect(nullptr);
  if (!display_) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    throw std::runtime_error(
        name && *name ? std::string("cannot open the Wayland display ") + name + " (WAYLAND_DISPLAY)"
                      : std::string("cannot open the Wayland display wayland-0 (WAYLAND_DISPLAY is not set)"));
  }
  fieldRequests_ = std::make_unique<FieldRequests>(display_);
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The first roundtrip runs global() for what the compositor announces. The binds made there
  // reach the compositor before the second one's sync, so the outputs' first descriptions and the
  // seat's capabilities have arrived when it returns.
  wl_display_roundtrip(display_);  // the globals
  wl_display_roundtrip(display_);  // the outputs' scales
}

WaylandDisplay::~WaylandDisplay() {
  // The loop hooks and both notifiers use the reader, so they go before it, and the reader goes
  // before the connection it reads from.
  loopWaits_.reset();
  notifier_.reset();
  socket_.reset();
  reader_.reset();
  if (!display_) return;
  // Calls still waiting when the compositor went away never come.
  for (auto& [callback, done] : syncs_) wl_callback_destroy(callback);
  syncs_.clear();
  for (auto& [name, info] : outputs_) wl_output_destroy(info->output);
  if (virtualKeyboards_) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
  if (inputPanel_) zwp_input_panel_v1_destroy(inputPanel_);
  if (inputMethodV1_) zwp_input_method_v1_destroy(inputMethodV1_);
  if (inputMethods_) zwp_input_method_manager_v2_destroy(inputMethods_);
  if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
  if (seat_) wl_seat_destroy(seat_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  // Disconnecting does not send what is still buffered, so the destroy requests above are pushed
  // out first.
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

// Runs for each global at startup and again for one that appears later, such as a screen plugged
// in. Interfaces not named here are ignored, and so is a second seat.
void WaylandDisplay::global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& self = *static_cast<WaylandDisplay*>(data);
  const std::string_view is(interface);
  if (is == wl_compositor_interface.name) {
    self.compositor_ = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (is == wl_shm_interface.name) {
    self.shm_ = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (is == wl_seat_interface.name && !self.seat_) {
    self.seat_ = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_seat_listener listener{&WaylandDisplay::capabilities, [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(self.seat_, &listener, &self);
  } else if (is == wl_output_interface.name) {
    auto info = std::make_unique<OutputInfo>();
    info->output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    info->changed = [&self] {
      if (self.onOutputsChanged) self.onOutputsChanged();
    };
    // The listener's data is the heap object itself, so it stays valid when the unique_ptr moves
    // into the map.
    wl_output_add_listener(info->output, &kOutputListener, info.get());
    self.outputs_[name] = std::move(info);
    // The new output still has size 0 and scale 1 here; its done event brings another call with
    // the real values.
    if (self.onOutputsChanged) self.onOutputsChanged();
  } else if (is == zwlr_layer_shell_v1_interface.name) {
    self.layerShell_ = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 2);
  } else if (is == zwp_input_method_manager_v2_interface.name) {
    self.inputMethods_ =
        bind<zwp_input_method_manager_v2>(registry, name, &zwp_input_method_manager_v2_interface, version, 1);
  } else if (is == zwp_input_method_v1_interface.name) {
    self.inputMethodV1_ = bind<zwp_input_method_v1>(registry, name, &zwp_input_method_v1_interface, version, 1);
  } else if (is == zwp_input_panel_v1_interface.name) {
    self.inputPanel_ = bind<zwp_input_panel_v1>(registry, name, &zwp_input_panel_v1_interface, version, 1);
  } else if (is == zwp_virtual_keyboard_manager_v1_interface.name) {
    self.virtualKeyboards_ =
        bind<zwp_virtual_keyboard_manager_v1>(registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
  }
}

void WaylandDisplay::capabilities(void* data, wl_seat*, uint32_t caps) {
  auto& self = *static_cast<WaylandDisplay*>(data);
  // Stored as well as reported, since the first capabilities arrive inside the constructor, before
  // anyone can have set onSeatCapabilities.
  self.seatCapabilities_ = caps;
  if (self.onSeatCapabilities) self.onSeatCapabilities(caps);
}

void WaylandDisplay::globalRemove(void* data, wl_registry*, uint32_t name) {
  auto& self = *static_cast<WaylandDisplay*>(data);
  // Only outputs are tracked by name; the removal of any other global changes nothing here. The
  // proxy is destroyed before the OutputInfo its listener points to.
  if (const auto found = self.outputs_.find(name); found != self.outputs_.end()) {
    wl_output_destroy(found->second->output);
    self.outputs_.erase(found);
    if (self.onOutputsChanged) self.onOutputsChanged();
  }
}

int32_t WaylandDisplay::largestScale() const {
  int32_t scale = 1;
  for (const auto& [name, info] : outputs_) scale = std::max(scale, info->scale);
  return scale;
}

int OutputInfo::widthInPoints() const {
  // The quarter turns have the values 1, 3, 5 and 7, so the lowest bit tells them all. A 1920x1080
  // mode turned by 90 at scale 2 is 540 points wide and 960 high.
  const bool turned = (transform & WL_OUTPUT_TRANSFORM_90) != 0;  // 90, 270 and their flips
  return (turned ? height : width) / std::max(1, scale);
}

int OutputInfo::heightInPoints() const {
  const bool turned = (transform & WL_OUTPUT_TRANSFORM_90) != 0;
  return (turned ? width : height) / std::max(1, scale);
}

// The map is ordered by registry name, so the first output is the one with the lowest name, not
// necessarily the one the user looks at.
int WaylandDisplay::widthInPoints() const { return outputs_.empty() ? 0 : outputs_.begin()->second->widthInPoints(); }

int WaylandDisplay::heightInPoints() const { return outputs_.empty() ? 0 : outputs_.begin()->second->heightInPoints(); }

void WaylandDisplay::attachToEventLoop() {
  // Where the main loop says when it waits, the main thread reads the socket
  // itself and the reader thread only stands by for a stall; elsewhere the
  // reader reads every batch.
  loopWaits_ = MainLoopWaits::install(
      [this] {
        // The hooks are installed before the reader exists, because its mode depends on whether
        // they could be, and they stay after lost() has dropped it.
        if (reader_) reader_->mainWaits();
      },
      [this] {
        if (reader_) reader_->mainWakes();
      });
  reader_ = std::make_unique<WaylandReader>(
      display_, loopWaits_ ? WaylandReader::Mode::whileMainIsAway : WaylandReader::Mode::everyBatch);
  if (loopWaits_) {
    socket_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(socket_.get(), &QSocketNotifier::activated, &owner_, [this] {
      // Once gone_ is set the reader has been reset, so it must not be touched.
      if (gone_) return;
      reader_->readOnMainThread();  // a failure shows in the dispatch
      dispatchPendingAndFlush();
    });
  }
  notifier_ = std::make_unique<QSocketNotifier>(reader_->wakeFd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, &owner_, [this] {
    reader_->acknowledge();
    dispatchPendingAndFlush();
  });
  // Requests made while handling anything else leave before the loop sleeps,
  // and events already read but not yet handled are handled then: at the top
  // of the loop, never inside another handler.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &owner_,
                   [this] { dispatchPendingAndFlush(); });
}

void WaylandDisplay::flush() {
  if (gone_) return;
  // EAGAIN only means the socket's buffer is full: libwayland keeps the rest for a later flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) lost();
}

void WaylandDisplay::dispatchPendingAndFlush() {
  if (gone_) return;
  // Dispatching comes before flushing, so requests the handlers make leave in the same pass.
  const FieldRequests::Turn turn = fieldRequests_->dispatch();
  if (turn == FieldRequests::Turn::broken || (reader_ && reader_->failed())) {
    lost();
    return;
  }
  // Events kept coming: other work gets its turn, the requests for the field
  // wait for the next.
  if (turn == FieldRequests::Turn::behind) {
    // Queued rather than looped, so control returns to Qt between rounds; with owner_ as context,
    // the call is dropped if the display is destroyed first.
    QMetaObject::invokeMethod(
        &owner_, [this] { dispatchPendingAndFlush(); }, Qt::QueuedConnection);
  }
  flush();
}

void WaylandDisplay::lost() {
  // Set before onGone runs, so a flush made from that callback returns at once.
  gone_ = true;
  // Called from a notifier's own signal: it goes once that returns.
  for (auto* notifier : {&notifier_, &socket_}) {
    // Disabled at once because a closed socket stays readable and would keep firing. Ownership
    // passes to Qt's deferred deletion, as deleting the sender during its own signal would crash.
    if (*notifier) {
      (*notifier)->setEnabled(false);
      notifier->release()->deleteLater();
    }
  }
  reader_.reset();
  if (onGone) onGone(whyLost());
}

std::string WaylandDisplay::whyLost() const {
  // The display stays connected until the destructor, so its error can still be read here. A
  // protocol error reads like "protocol error 2 on wl_surface@14".
  const int error = wl_display_get_error(display_);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    return "protocol error " + std::to_string(code) + " on " + (interface ? interface->name : "an unknown object") +
           "@" + std::to_string(id);
  }
  return error ? std::strerror(error) : "the connection closed";
}

void WaylandDisplay::whenHandled(std::function<void()> done) {
  // The sync is made when the queue runs this closure, not when whenHandled is called. The
  // compositor handles requests in order, so its answer proves that those sent earlier were
  // handled. If the display is destroyed first, done is never called.
  fieldRequests_->send(FieldRequests::Kind::keep, [this, done = std::move(done)]() mutable {
    wl_callback* callback = wl_display_sync(display_);
    syncs_.emplace(callback, std::move(done));
    wl_callback_add_listener(callback, &kSyncListener, this);
  });
}

}  // namespace fumblo
