#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fumblo {

// Keys with a meaning of their own that fields act on.
enum class NamedKey { backspace, enter, left, right, up, down, tab };

// The keymap the virtual keyboard types with. The named keys, space, the
// digits, the small letters and the unshifted symbols sit on the codes of
// the US keyboard keys that type them; every other character (capitals,
// shifted symbols, 11,172 Hangul syllables) shares a few codes that no
// program acts on, the least recently used giving way. A program learns of
// a change only when the keymap is sent again, so each change raises the
// generation.
class Keymap {
 public:
  Keymap();

  // Evdev code of a named key.
  static uint32_t code(NamedKey key);
  // Evdev code that types c, assigning it a key when it has none yet.
  uint32_t code(char32_t c);
  // Whether c has a key (so typing it changes no keymap).
  bool has(char32_t c) const;
  // The evdev code a character without a key would take from another one:
  // none while a shared key is still free.
  std::optional<uint32_t> codeGivingWay() const;
  // The keysym a key types (0 for a key with none).
  uint32_t keysym(uint32_t evdevCode) const;
  // The keymap in the XKB text format.
  std::string text() const;
  uint64_t generation() const { return generation_; }

  // Keys shared by characters without a key of their own.
  static size_t sharedKeys();
  // Every evdev code the keymap may ever use, in order.
  static std::vector<uint32_t> codesInUse();

 private:
  std::map<uint32_t, uint32_t> symbols_;   // XKB keycode -> keysym
  std::map<char32_t, uint32_t> assigned_;  // character -> XKB keycode
  std::list<char32_t> recent_;             // shared-key characters, most recent first
  std::list<uint32_t> freeShared_;
  uint64_t generation_ = 0;
};

}  // namespace fumblo
