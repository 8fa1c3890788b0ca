/*
 * Types into the focused surface by handing keymaps and keys as closures to the display's
 * FieldRequests, in one queue with edits. The display must outlive this object, whose destructor
 * settles that queue before destroying the protocol object.
 */
#pragma once

#include <functional>
#include <string>

#include "wayland/key_outbox.h"
#include "wayland/wayland_display.h"

struct zwp_virtual_keyboard_v1;

namespace fumblo {

// The seat's virtual keyboard: keymaps and key presses as if from a real one.
class VirtualKeyboard final : public KeySink {
 public:
  explicit VirtualKeyboard(WaylandDisplay& display);
  ~VirtualKeyboard() override;
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  void uploadKeymap(const std::string& text) override;
  void tap(uint32_t evdevCode, uint32_t keysym) override;
  void whenHandled(std::function<void()> done) override { display_.whenHandled(std::move(done)); }

 private:
  static void send(zwp_virtual_keyboard_v1* keyboard, const std::string& keymap);
  // Wraps to 0 after about 49.7 days, so only differences between times mean anything.
  uint32_t milliseconds() const;

  WaylandDisplay& display_;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

}  // namespace fumblo
