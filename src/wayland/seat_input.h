#pragma once

#include <wayland-client.h>

#include <functional>
#include <map>
#include <vector>

#include "surface/keyboard_view.h"
#include "wayland/wayland_display.h"

namespace fumblo {

enum class TouchPhase { began, moved, ended, cancelled };

// The seat's touch screen and pointer, as fingers on the panel: each touch
// keeps its id, a pointer is one more finger, positions are surface points.
// Touches are handed over a frame at a time, so fingers that move together
// arrive together.
class SeatInput {
 public:
  // panel tells which surface is the keyboard's.
  SeatInput(WaylandDisplay& display, KeyboardView& view, std::function<wl_surface*()> panel);
  ~SeatInput();
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

  // Called after each batch of touches went to the model.
  std::function<void()> afterTouches;
  // When set and true, touches go to it instead of the model (a screen over
  // the keyboard).
  std::function<bool()> diverted;
  std::function<void(TouchPhase, const Touch&)> divert;

  // Listener entries of the protocol objects.
  void capabilities(uint32_t caps);
  static void touchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface* surface, int32_t id, wl_fixed_t x,
                        wl_fixed_t y);
  static void touchUp(void* data, wl_touch*, uint32_t, uint32_t, int32_t id);
  static void touchMotion(void* data, wl_touch*, uint32_t, int32_t id, wl_fixed_t x, wl_fixed_t y);
  static void touchFrame(void* data, wl_touch*);
  static void touchCancel(void* data, wl_touch*);
  static void pointerEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  static void pointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*);
  static void pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
  static void pointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state);

 private:
  void deliver();
  // Hands touches to the model, or to what they are diverted to.
  void send(TouchPhase phase, const std::vector<Touch>& touches);

  wl_seat* seat_;
  KeyboardView& view_;
  std::function<wl_surface*()> panel_;
  wl_touch* touch_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  std::map<int32_t, Point> fingers_;  // touches down on the panel
  std::vector<Touch> began_, moved_, ended_;
  bool pointerInside_ = false, pointerDown_ = false;
  Point pointerAt_{};
};

}  // namespace fumblo
