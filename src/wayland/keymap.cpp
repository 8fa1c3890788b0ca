#include "wayland/keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>

#include "platform/hangul_characters.h"

namespace fumblo {
namespace {

// XKB keycodes are evdev codes + 8; X programs (through Xwayland) see no
// keycode above 255.
constexpr uint32_t kXkbOffset = 8;

struct Named {
  NamedKey key;
  uint32_t evdev;
  xkb_keysym_t keysym;
};
// Real evdev codes, so programs that look at codes see the usual keys.
constexpr std::array kNamed{
    Named{NamedKey::backspace, 14, XKB_KEY_BackSpace},
    Named{NamedKey::enter, 28, XKB_KEY_Return},
    Named{NamedKey::left, 105, XKB_KEY_Left},
    Named{NamedKey::right, 106, XKB_KEY_Right},
    Named{NamedKey::up, 103, XKB_KEY_Up},
    Named{NamedKey::down, 108, XKB_KEY_Down},
    Named{NamedKey::tab, 15, XKB_KEY_Tab},
};

// Characters with a key of their own on a US keyboard (without Shift), on
// that key's evdev code: programs that read the code (browsers map it to
// the key's position) see the key that types them.
struct Home {
  char32_t character;
  uint32_t evdev;
};
constexpr std::array kHomes{
    Home{U' ', 57},  Home{U'1', 2},  Home{U'2', 3},   Home{U'3', 4},  Home{U'4', 5},  Home{U'5', 6},  Home{U'6', 7},
    Home{U'7', 8},   Home{U'8', 9},  Home{U'9', 10},  Home{U'0', 11}, Home{U'-', 12}, Home{U'=', 13}, Home{U'q', 16},
    Home{U'w', 17},  Home{U'e', 18}, Home{U'r', 19},  Home{U't', 20}, Home{U'y', 21}, Home{U'u', 22}, Home{U'i', 23},
    Home{U'o', 24},  Home{U'p', 25}, Home{U'[', 26},  Home{U']', 27}, Home{U'a', 30}, Home{U's', 31}, Home{U'd', 32},
    Home{U'f', 33},  Home{U'g', 34}, Home{U'h', 35},  Home{U'j', 36}, Home{U'k', 37}, Home{U'l', 38}, Home{U';', 39},
    Home{U'\'', 40}, Home{U'`', 41}, Home{U'\\', 43}, Home{U'z', 44}, Home{U'x', 45}, Home{U'c', 46}, Home{U'v', 47},
    Home{U'b', 48},  Home{U'n', 49}, Home{U'm', 50},  Home{U',', 51}, Home{U'.', 52}, Home{U'/', 53},
};

// Codes that no program acts on, for every other character (capitals,
// shifted symbols, Hangul, emoji): codes the kernel leaves undefined, the
// function keys past F12 (bound to nothing), and the extra writing keys of
// ISO and Japanese keyboards, which type what their keymap says. Never
// Escape, a modifier, navigation, editing, media, power or keypad codes.
constexpr std::array<uint32_t, 22> kShared{84,  86,  89,  124, 183, 184, 185, 186, 187, 188, 189,
                                           190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 240};

// The keysym that types c. Compatibility jamo get their
// Unicode keysym: the legacy Hangul keysyms that XKB would choose reach X
// programs as conjoining jamo, another character.
xkb_keysym_t keysymFor(char32_t c) {
  if (isCompatibilityJamo(c)) return 0x1000000 + static_cast<xkb_keysym_t>(c);
  return xkb_utf32_to_keysym(static_cast<uint32_t>(c));
}

std::string keysymName(xkb_keysym_t sym) {
  char name[64];
  if (xkb_keysym_get_name(sym, name, sizeof name) <= 0) return "NoSymbol";
  return name;
}

}  // namespace

Keymap::Keymap() {
  for (const Named& n : kNamed) symbols_[n.evdev + kXkbOffset] = n.keysym;
  for (const Home& h : kHomes) {
    symbols_[h.evdev + kXkbOffset] = keysymFor(h.character);
    assigned_[h.character] = h.evdev + kXkbOffset;
  }
  for (const uint32_t evdev : kShared) freeShared_.push_back(evdev + kXkbOffset);
}

size_t Keymap::sharedKeys() { return kShared.size(); }

std::vector<uint32_t> Keymap::codesInUse() {
  std::vector<uint32_t> codes;
  for (const Named& n : kNamed) codes.push_back(n.evdev);
  for (const Home& h : kHomes) codes.push_back(h.evdev);
  codes.insert(codes.end(), kShared.begin(), kShared.end());
  std::sort(codes.begin(), codes.end());
  return codes;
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
    if (std::find(recent_.begin(), recent_.end(), c) != recent_.end()) {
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
  symbols_[keycode] = keysymFor(c);
  recent_.push_front(c);
  ++generation_;
  return keycode - kXkbOffset;
}

bool Keymap::has(char32_t c) const { return c == U'\n' || c == U'\r' || c == U'\t' || assigned_.contains(c); }

std::optional<uint32_t> Keymap::codeGivingWay() const {
  if (!freeShared_.empty() || recent_.empty()) return std::nullopt;
  return assigned_.at(recent_.back()) - kXkbOffset;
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
