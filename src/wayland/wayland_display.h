#pragma once

#include <wayland-client.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "wayland/field_requests.h"
#include "wayland/wayland_reader.h"

struct zwlr_layer_shell_v1;
struct zwp_input_method_manager_v2;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_input_method_v1;
struct zwp_input_panel_v1;

namespace fumblo {

class MainLoopWaits;

// One output (screen) and the scale programs draw it at.
struct OutputInfo {
  wl_output* output = nullptr;
  int32_t scale = 1;
  int32_t width = 0, height = 0;  // of the current mode, in pixels
  int32_t transform = 0;          // WL_OUTPUT_TRANSFORM_*: a quarter turn swaps width and height
  std::function<void()> changed;  // after each complete description
  // The size programs see, in points: the mode turned and scaled.
  int widthInPoints() const;
  int heightInPoints() const;
};

// The connection to the compositor: its globals, and its events read and
// dispatched on the program's one Qt event loop.
class WaylandDisplay {
 public:
  // Connects to $WAYLAND_DISPLAY; throws std::runtime_error when it cannot.
  WaylandDisplay();
  ~WaylandDisplay();
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  wl_seat* seat() const { return seat_; }
  zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
  zwp_input_method_manager_v2* inputMethodManager() const { return inputMethods_; }
  zwp_virtual_keyboard_manager_v1* virtualKeyboards() const { return virtualKeyboards_; }
  // The older input method a compositor offers only the keyboard it starts.
  zwp_input_method_v1* inputMethodV1() const { return inputMethodV1_; }
  zwp_input_panel_v1* inputPanel() const { return inputPanel_; }
  const std::map<uint32_t, std::unique_ptr<OutputInfo>>& outputs() const { return outputs_; }
  // The largest scale of any output: a new surface starts sharp everywhere.
  int32_t largestScale() const;
  // The size of the first output in points as programs see it, turned
  // (0 when unknown).
  int widthInPoints() const;
  int heightInPoints() const;

  // Reads and dispatches events as they arrive, from the Qt event loop.
  void attachToEventLoop();
  // Calls done once the compositor has handled every request sent so far
  // (the round trip keeps its place among the requests for the field).
  void whenHandled(std::function<void()> done);
  // Requests for the focused field (edits, keys, keymaps) and the focus
  // moving: they leave once every event sent before them was handled.
  FieldRequests& fieldRequests() { return *fieldRequests_; }
  // Sends the requests made so far. It never handles an event: it is called
  // from inside handlers (a repaint while the panel hides), and an event
  // handled there (the next field's activation) would run inside the one
  // before it and be undone by it.
  void flush();

  // Called when the connection broke, with why: the compositor ended, or it
  // dropped this client (a protocol error, or events it could not deliver).
  std::function<void(const std::string& why)> onGone;
  // Called when an output's scale changed.
  std::function<void()> onOutputsChanged;
  // What the seat has (WL_SEAT_CAPABILITY_*), and a call when that changes.
  uint32_t seatCapabilities() const { return seatCapabilities_; }
  std::function<void(uint32_t)> onSeatCapabilities;

 private:
  static const wl_registry_listener kRegistryListener;
  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  static void globalRemove(void* data, wl_registry* registry, uint32_t name);
  static void capabilities(void* data, wl_seat* seat, uint32_t caps);
  static const wl_callback_listener kSyncListener;
  static void syncDone(void* data, wl_callback* callback, uint32_t);
  void dispatchPendingAndFlush();
  void lost();
  std::string whyLost() const;

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zwp_input_method_manager_v2* inputMethods_ = nullptr;
  zwp_virtual_keyboard_manager_v1* virtualKeyboards_ = nullptr;
  zwp_input_method_v1* inputMethodV1_ = nullptr;
  zwp_input_panel_v1* inputPanel_ = nullptr;
  std::map<uint32_t, std::unique_ptr<OutputInfo>> outputs_;
  std::unique_ptr<FieldRequests> fieldRequests_;
  std::unique_ptr<MainLoopWaits> loopWaits_;
  std::unique_ptr<WaylandReader> reader_;
  std::unique_ptr<QSocketNotifier> notifier_;  // the reader's wake-ups
  std::unique_ptr<QSocketNotifier> socket_;    // the compositor's socket
  QObject owner_;                              // connections die with the display
  uint32_t seatCapabilities_ = 0;
  bool gone_ = false;
  // What to call when each sync the compositor has not answered yet comes.
  std::map<wl_callback*, std::function<void()>> syncs_;
};

}  // namespace fumblo
