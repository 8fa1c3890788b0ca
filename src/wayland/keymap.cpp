#include "wayland/keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <set>

namespace fumblo {
namespace {

// XKB keycodes are evdev codes + 8; X programs (through Xwayland) see no
// keycode above 255.
constexpr uint32_t kXkbOffset = 8;
constexpr uint32_t kFirstKeycode = 9;
constexpr uint32_t kLastKeycode = 255;

struct Named {
  NamedKey key;
  uint32_t evdev;
  xkb_keysym_t keysym;
};
// Real evdev codes, so programs that look at codes see the usual keys.
constexpr std::array kNamed{
    Named{NamedKey::backspace, 14, XKB_KEY_BackSpace}, Named{NamedKey::enter, 28, XKB_KEY_Return},
    Named{NamedKey::left, 105, XKB_KEY_Left},          Named{NamedKey::right, 106, XKB_KEY_Right},
    Named{NamedKey::up, 103, XKB_KEY_Up},              Named{NamedKey::down, 108, XKB_KEY_Down},
    Named{NamedKey::tab, 15, XKB_KEY_Tab},
};
constexpr char32_t kFirstAscii = 0x20, kLastAscii = 0x7E;

std::string keysymName(xkb_keysym_t sym) {
  char name[64];
  if (xkb_keysym_get_name(sym, name, sizeof name) <= 0) return "NoSymbol";
  return name;
}

std::set<uint32_t> namedKeycodes() {
  std::set<uint32_t> codes;
  for (const Named& n : kNamed) codes.insert(n.evdev + kXkbOffset);
  return codes;
}

}  // namespace

Keymap::Keymap() {
  const std::set<uint32_t> named = namedKeycodes();
  for (const Named& n : kNamed) symbols_[n.evdev + kXkbOffset] = n.keysym;
  uint32_t keycode = kFirstKeycode;
  const auto nextFree = [&] {
    while (named.count(keycode)) ++keycode;
    return keycode++;
  };
  for (char32_t c = kFirstAscii; c <= kLastAscii; ++c) {
    const uint32_t k = nextFree();
    symbols_[k] = xkb_utf32_to_keysym(static_cast<uint32_t>(c));
    assigned_[c] = k;
  }
  while (keycode <= kLastKeycode) {
    const uint32_t k = nextFree();
    if (k > kLastKeycode) break;
    freeShared_.push_back(k);
  }
}

size_t Keymap::sharedKeys() {
  const size_t all = kLastKeycode - kFirstKeycode + 1;
  return all - kNamed.size() - (kLastAscii - kFirstAscii + 1);
}

uint32_t Keymap::code(NamedKey key) {
  for (const Named& n : kNamed) {
    if (n.key == key) return n.evdev;
  }
  return 0;
}

uint32_t Keymap::code(char32_t c) {
  if (c == U'\n' || c == U'\r') return code(NamedKey::enter);
  if (c == U'\t') return code(NamedKey::tab);
  if (const auto found = assigned_.find(c); found != assigned_.end()) {
    if (c > kLastAscii || c < kFirstAscii) {
      recent_.remove(c);
      recent_.push_front(c);
    }
    return found->second - kXkbOffset;
  }
  uint32_t keycode;
  if (!freeShared_.empty()) {
    keycode = freeShared_.front();
    freeShared_.pop_front();
  } else {
    const char32_t evicted = recent_.back();
    recent_.pop_back();
    keycode = assigned_.at(evicted);
    assigned_.erase(evicted);
  }
  assigned_[c] = keycode;
  symbols_[keycode] = xkb_utf32_to_keysym(static_cast<uint32_t>(c));
  recent_.push_front(c);
  ++generation_;
  return keycode - kXkbOffset;
}

uint32_t Keymap::keysym(uint32_t evdevCode) const {
  const auto found = symbols_.find(evdevCode + kXkbOffset);
  return found == symbols_.end() ? 0 : found->second;
}

std::string Keymap::text() const {
  std::string keycodes, symbols;
  for (const auto& [keycode, keysym] : symbols_) {
    const std::string name = "<K" + std::to_string(keycode) + ">";
    keycodes += "    " + name + " = " + std::to_string(keycode) + ";\n";
    symbols += "    key " + name + " { [ " + keysymName(keysym) + " ] };\n";
  }
  return "xkb_keymap {\n"
         "  xkb_keycodes \"fumblo\" {\n    minimum = 8;\n    maximum = 255;\n" +
         keycodes +
         "  };\n"
         "  xkb_types \"fumblo\" { include \"complete\" };\n"
         "  xkb_compatibility \"fumblo\" { include \"complete\" };\n"
         "  xkb_symbols \"fumblo\" {\n" +
         symbols + "  };\n};\n";
}

}  // namespace fumblo
