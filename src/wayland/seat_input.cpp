/*
 * Turns Wayland touch and pointer events into began, moved, ended and cancelled touches for the
 * keyboard view. Touch events gather in three lists until the frame event, when deliver() empties
 * them through send(); pointer events go to send() at once, under the one id kMouseFinger. send()
 * picks between the view and the divert callback, and afterTouches runs once the batch is through.
 * fingers_ holds the last point of each touch that began on the panel, which lifting and
 * cancelling rely on.
 */
#include "wayland/seat_input.h"

#include <linux/input-event-codes.h>

#include "paint/touch_routing.h"

namespace fumblo {
namespace {

// Wayland's fixed-point numbers count 256ths, so a raw 384 becomes 1.5.
Point at(wl_fixed_t x, wl_fixed_t y) { return {wl_fixed_to_double(x), wl_fixed_to_double(y)}; }

// Unused events still get a function, because libwayland aborts when an event arrives for a null
// entry.
void ignoreShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
void ignoreOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}
const wl_touch_listener kTouchListener{&SeatInput::touchDown,  &SeatInput::touchUp,     &SeatInput::touchMotion,
                                       &SeatInput::touchFrame, &SeatInput::touchCancel, ignoreShape,
                                       ignoreOrientation};

void ignoreAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void ignoreFrame(void*, wl_pointer*) {}
void ignoreAxisSource(void*, wl_pointer*, uint32_t) {}
void ignoreAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void ignoreAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener{&SeatInput::pointerEnter,
                                           &SeatInput::pointerLeave,
                                           &SeatInput::pointerMotion,
                                           &SeatInput::pointerButton,
                                           ignoreAxis,
                                           ignoreFrame,
                                           ignoreAxisSource,
                                           ignoreAxisStop,
                                           ignoreAxisDiscrete,
                                           {}};

}  // namespace

SeatInput::SeatInput(WaylandDisplay& display, KeyboardView& view, std::function<wl_surface*()> panel)
    : seat_(display.seat()), view_(view), panel_(std::move(panel)) {
  capabilities(display.seatCapabilities());
  display.onSeatCapabilities = [this](uint32_t caps) { capabilities(caps); };
}

SeatInput::~SeatInput() {
  if (touch_) wl_touch_release(touch_);
  if (pointer_) wl_pointer_release(pointer_);
}

// Runs once from the constructor for what the seat already has, then on each change. Comparing
// with the held pointers makes a repeated announcement harmless: no second device is created.
void SeatInput::capabilities(uint32_t caps) {
  const bool touch = caps & WL_SEAT_CAPABILITY_TOUCH, pointer = caps & WL_SEAT_CAPABILITY_POINTER;
  if (touch && !touch_) {
    touch_ = wl_seat_get_touch(seat_);
    wl_touch_add_listener(touch_, &kTouchListener, this);
  } else if (!touch && touch_) {
    wl_touch_release(touch_);
    touch_ = nullptr;
    // A released device sends no more events, so fingers still down are cancelled here, or the
    // view would never hear of their end.
    touchCancel(this, nullptr);
  }
  if (pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
    pointerLeave(this, nullptr, 0, nullptr);
  }
}

void SeatInput::touchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface* surface, int32_t id, wl_fixed_t x,
                          wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  // A touch that starts on another surface never enters fingers_, so its later motion and up
  // events find no entry and are dropped too.
  if (!surface || surface != self.panel_()) return;
  self.fingers_[id] = at(x, y);
  self.began_.push_back({id, at(x, y)});
}

void SeatInput::touchUp(void* data, wl_touch*, uint32_t, uint32_t, int32_t id) {
  auto& self = *static_cast<SeatInput*>(data);
  const auto finger = self.fingers_.find(id);
  if (finger == self.fingers_.end()) return;
  // The up event carries no position; the finger ends where it was last seen.
  self.ended_.push_back({id, finger->second});
  self.fingers_.erase(finger);
}

void SeatInput::touchMotion(void* data, wl_touch*, uint32_t, int32_t id, wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  const auto finger = self.fingers_.find(id);
  if (finger == self.fingers_.end()) return;
  finger->second = at(x, y);
  self.moved_.push_back({id, at(x, y)});
}

void SeatInput::touchFrame(void* data, wl_touch*) { static_cast<SeatInput*>(data)->deliver(); }

void SeatInput::touchCancel(void* data, wl_touch*) {
  auto& self = *static_cast<SeatInput*>(data);
  // Pending touches go out first, so that a finger is known before it is cancelled: a down of id 3
  // with no frame yet gives began 3, then cancelled 3. Fingers already lifted are reported as
  // ended and are no longer in fingers_.
  self.deliver();
  std::vector<Touch> cancelled;
  for (const auto& [id, point] : self.fingers_) cancelled.push_back({id, point});
  self.fingers_.clear();
  if (cancelled.empty()) return;
  self.send(TouchPhase::cancelled, cancelled);
  if (self.afterTouches) self.afterTouches();
}

void SeatInput::deliver() {
  if (began_.empty() && moved_.empty() && ended_.empty()) return;
  // Taken out first: the model may run code that reaches back here.
  const auto began = std::exchange(began_, {});
  const auto moved = std::exchange(moved_, {});
  const auto ended = std::exchange(ended_, {});
  // Began goes before ended, so a tap that falls within one frame still starts before it stops.
  if (!began.empty()) send(TouchPhase::began, began);
  if (!moved.empty()) send(TouchPhase::moved, moved);
  if (!ended.empty()) send(TouchPhase::ended, ended);
  if (afterTouches) afterTouches();
}

void SeatInput::send(TouchPhase phase, const std::vector<Touch>& touches) {
  // Asked anew for each phase: if handling began opens a diverting screen, the moves of the same
  // frame already go there.
  if (diverted && diverted() && divert) {
    for (const Touch& touch : touches) divert(phase, touch);
    return;
  }
  switch (phase) {
    case TouchPhase::began:
      view_.touchesBegan(touches);
      break;
    case TouchPhase::moved:
      view_.touchesMoved(touches);
      break;
    case TouchPhase::ended:
      view_.touchesEnded(touches);
      break;
    case TouchPhase::cancelled:
      view_.touchesCancelled(touches);
      break;
  }
}

void SeatInput::pointerEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  self.pointerInside_ = surface && surface == self.panel_();
  self.pointerAt_ = at(x, y);
}

void SeatInput::pointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  auto& self = *static_cast<SeatInput*>(data);
  self.pointerInside_ = false;
  // Leaving with the button held cancels the press; without a press the view has nothing to undo.
  if (!self.pointerDown_) return;
  self.pointerDown_ = false;
  self.send(TouchPhase::cancelled, {{kMouseFinger, self.pointerAt_}});
  if (self.afterTouches) self.afterTouches();
}

void SeatInput::pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  // Kept up to date without a press as well, since the button event has no position of its own.
  self.pointerAt_ = at(x, y);
  if (!self.pointerDown_) return;
  self.send(TouchPhase::moved, {{kMouseFinger, self.pointerAt_}});
  if (self.afterTouches) self.afterTouches();
}

void SeatInput::pointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  auto& self = *static_cast<SeatInput*>(data);
  if (button != BTN_LEFT || !self.pointerInside_) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // Only a change counts, so a release whose press was never taken, or was cancelled by a leave,
  // sends nothing.
  if (down == self.pointerDown_) return;
  self.pointerDown_ = down;
  self.send(down ? TouchPhase::began : TouchPhase::ended, {{kMouseFinger, self.pointerAt_}});
  if (self.afterTouches) self.afterTouches();
}

}  // namespace fumblo
