/*
 * Compiles a keymap text with libxkbcommon and tells what a key gives while no modifier is held,
 * as the state is never updated. Check ok() first: a text that does not compile leaves no state to
 * ask.
 */
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <string>

namespace fumblo {

// The keysym a program reads for a key of a keymap text.
class CompiledKeymap {
 public:
  explicit CompiledKeymap(const std::string& text)
      : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)),
        keymap_(
            xkb_keymap_new_from_string(context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)),
        state_(keymap_ ? xkb_state_new(keymap_) : nullptr) {}
  ~CompiledKeymap() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  bool ok() const { return state_ != nullptr; }
  // XKB keycodes are evdev codes plus 8, so KEY_A, 30, is looked up as 38.
  char32_t character(uint32_t evdev) const { return xkb_state_key_get_utf32(state_, evdev + 8); }
  xkb_keysym_t keysym(uint32_t evdev) const { return xkb_state_key_get_one_sym(state_, evdev + 8); }

 private:
  xkb_context* context_;
  xkb_keymap* keymap_;
  xkb_state* state_;
};

}  // namespace fumblo
