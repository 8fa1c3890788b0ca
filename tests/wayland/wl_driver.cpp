// Drives a Wayland compositor as a person would: taps on the keyboard panel's
// keys and on program windows, and shortcuts (ctrl+s). On wlroots it uses a
// virtual pointer and a virtual keyboard; on KWin real touches and keys of
// its fake-input protocol. Reads one command per line from stdin:
//   key ID... [--pace MS] [--hold MS]   tap keys by id (positions from the
//                      keyboard's layout), their presses MS apart (default:
//                      back to back), each held MS (default: lifted at once)
//   page NAME          which page the panel shows (hangul, english, number, symbol,
//                      emoji; the emoji page's paging keys and tabs are followed)
//   purpose NAME       what the focused field is for (text, phone, email, url, ...)
//   emoji TEXT         on the emoji page: the tab of the emoji's group, the next-page
//                      key until the emoji shows, then the emoji
//   panel H [ABOVE]    the panel's height, and how far its bottom edge sits
//                      above the screen's (a shell's home bar under it)
//   screen W H         the screen's size in points (after it was turned)
//   swipe X Y1 Y2      a finger down at X Y1 on the screen, moved to Y2, lifted
//   tap X Y            tap a point of the panel, in points
//   press X Y | move X Y | release     a finger held on the panel
//   hold ID            a finger held on a key (lift it with release)
//   between A B SHARE  tap the point SHARE of the way from key A's centre to B's
//   drag ID DX...      press a key, move by each DX from its centre (120 ms
//                      apart), then lift: the space bar's cursor drag
//   click X Y [X Y]... [--pace MS] [--hold MS]   tap points of the screen, in
//                      points, as key does (another keyboard's keys, whose
//                      layout is not ours)
//   sleep MS           wait (gestures that need holding)
//   ctrl LETTER        press ctrl+LETTER
//   super ARROW        press super+left or super+right (tiles the focused
//                      window on wlroots compositors that bind it)
// Prints "ok" after each command, once the compositor has handled it.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "surface/emoji_catalogue.h"
#include "surface/key_ids.h"
#include "surface/key_layout.h"
#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

using namespace fumblo;

// How a run of taps goes: their presses `pace` ms apart (none: back to
// back), each finger down for `hold` ms (none: lifted at once).
struct Rhythm {
  int pace = 0;
  int hold = 0;
  // Takes a --pace or --hold option and its value; false for other words.
  bool read(const std::string& word, std::istream& in) {
    if (word == "--pace") return static_cast<bool>(in >> pace);
    if (word == "--hold") return static_cast<bool>(in >> hold);
    return false;
  }
  void whileHeld(wl_display* display) const { wait(display, hold); }
  void betweenTaps(wl_display* display) const { wait(display, pace - hold); }

 private:
  static void wait(wl_display* display, int ms) {
    if (ms <= 0) return;
    wl_display_flush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

// Holds what the compositor advertises, filled in by global() while events are dispatched. A
// pointer left null means the interface was not offered, and main and Driver choose their way of
// sending input from that.
struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  org_kde_kwin_fake_input* fake = nullptr;
};

// Runs for each global the registry announces, including ones announced after the first roundtrip.
// Driver's constructor relies on that to pick up a seat that appears late.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& g = *static_cast<Globals*>(data);
  const std::string_view is(interface);
  // Only the first seat is bound; later ones are ignored, so the virtual devices keep to one seat.
  if (is == wl_seat_interface.name && !g.seat) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (is == zwlr_virtual_pointer_manager_v1_interface.name) {
    g.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (is == org_kde_kwin_fake_input_interface.name) {
    // Binding a version above the advertised one is a protocol error, hence the minimum: an offer
    // of 6 is bound as 4, an offer of 3 as 3.
    g.fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
  } else if (is == zwp_virtual_keyboard_manager_v1_interface.name) {
    g.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}
// The listener needs both callbacks. Removals are ignored, so the pointers in Globals are not
// cleared when a global goes away.
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{global, globalRemove};

// Milliseconds for event timestamps. The cast to 32 bits wraps after about 49.7 days, which is
// harmless as Wayland times have no fixed base and only their differences matter.
uint32_t now() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

FieldPurpose purposeNamed(const std::string& name) {
  if (name == "text") return FieldPurpose::text;
  if (name == "digits") return FieldPurpose::digits;
  if (name == "number") return FieldPurpose::number;
  if (name == "phone") return FieldPurpose::phone;
  if (name == "pin") return FieldPurpose::pin;
  if (name == "email") return FieldPurpose::email;
  if (name == "url") return FieldPurpose::url;
  throw std::invalid_argument("unknown purpose " + name);
}

Page pageNamed(const std::string& name) {
  if (name == "english") return Page::english;
  if (name == "number") return Page::number;
  if (name == "symbol") return Page::symbol;
  if (name == "emoji") return Page::emoji;
  if (name == "hangul") return Page::hangul;
  throw std::invalid_argument("unknown page " + name);
}

class Driver {
 public:
  // Fixes the input path for the driver's lifetime. Fake input wins when both kinds are offered,
  // and pointer_ and keyboard_ then stay null. Otherwise g.pointers must be set, which main checks
  // beforehand.
  Driver(wl_display* display, Globals& g, double width, double height, double panelHeight)
      : display_(display), width_(width), height_(height), panelHeight_(panelHeight) {
    if (g.fake) {
      fake_ = g.fake;
      org_kde_kwin_fake_input_authenticate(fake_, "fumblo-wl-driver", "end-to-end tests");
      return;
    }
    // A compositor without input devices makes its seat for the first one.
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    wl_display_roundtrip(display);
    // g is a reference that global() fills during dispatch, so a seat announced in answer to the
    // new pointer shows up here. If there is still none, keyboard_ stays null and only the ctrl
    // command fails.
    if (!g.seat) wl_display_roundtrip(display);
    if (g.keyboards && g.seat) keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
  }

  void run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#') return;
    if (command == "key") {
      std::vector<std::string> ids;
      Rhythm rhythm;
      for (std::string id; in >> id;) {
        if (!rhythm.read(id, in)) ids.push_back(id);
      }
      for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) rhythm.betweenTaps(display_);
        tapKey(ids[i], rhythm);
      }
    } else if (command == "emoji") {
      std::string emoji;
      in >> emoji;
      const auto& groups = EmojiCatalogue::groups();
      std::optional<size_t> group;
      for (size_t g = 1; g < groups.size() && !group; ++g) {
        if (std::find(groups[g].emoji.begin(), groups[g].emoji.end(), emoji) != groups[g].emoji.end()) group = g;
      }
      if (!group) throw std::invalid_argument("no emoji " + emoji);
      tapKey(keyid::emojiTab(*group));
      for (size_t turns = 0; !onSheet(emoji); ++turns) {
        if (turns > EmojiCatalogue::sheets().size()) throw std::invalid_argument("no page shows " + emoji);
        // The keyboard takes taps in order: the next one lands on the new page.
        tapKey(keyid::kEmojiNext);
      }
      tapKey(emoji);
    } else if (command == "purpose") {
      std::string name;
      in >> name;
      purpose_ = purposeNamed(name);
    } else if (command == "page") {
      std::string name;
      in >> name;
      page_ = pageNamed(name);
    } else if (command == "panel") {
      in >> panelHeight_;
      panelAbove_ = 0;
      in >> panelAbove_;
    } else if (command == "screen") {
      in >> width_ >> height_;
    } else if (command == "swipe") {
      double x = 0, from = 0, to = 0;
      in >> x >> from >> to;
      down(x, from);
      constexpr int kSteps = 8;
      for (int i = 1; i <= kSteps; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        moveTo(x, from + (to - from) * i / kSteps);
      }
      up();
    } else if (command == "tap") {
      double x = 0, y = 0;
      in >> x >> y;
      down(x, y + panelTop());
      up();
    } else if (command == "click") {
      std::vector<Point> points;
      Rhythm rhythm;
      for (std::string word; in >> word;) {
        if (rhythm.read(word, in)) continue;
        Point at{std::stod(word), 0};
        if (!(in >> at.y)) throw std::invalid_argument("click needs X Y pairs");
        points.push_back(at);
      }
      for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) rhythm.betweenTaps(display_);
        down(points[i].x, points[i].y);
        rhythm.whileHeld(display_);
        up();
      }
    } else if (command == "press" || command == "move") {
      double x = 0, y = 0;
      in >> x >> y;
      if (command == "press") {
        down(x, panelTop() + y);
      } else {
        moveTo(x, panelTop() + y);
      }
    } else if (command == "drag") {
      std::string id;
      in >> id;
      const Point at = keyCentre(id);
      down(at.x, panelTop() + at.y);
      for (double dx; in >> dx;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        moveTo(at.x + dx, panelTop() + at.y);
      }
      up();
    } else if (command == "between") {
      std::string a, b;
      double share = 0.5;
      in >> a >> b >> share;
      const Point p = keyCentre(a), q = keyCentre(b);
      down(p.x + (q.x - p.x) * share, panelTop() + p.y + (q.y - p.y) * share);
      up();
    } else if (command == "hold") {
      std::string id;
      in >> id;
      const Point at = keyCentre(id);
      down(at.x, panelTop() + at.y);
    } else if (command == "release") {
      up();
    } else if (command == "sleep") {
      int ms = 0;
      in >> ms;
      wl_display_flush(display_);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (command == "ctrl") {
      std::string letter;
      in >> letter;
      ctrl(letter);
    } else if (command == "super") {
      std::string arrow;
      in >> arrow;
      super(arrow);
    } else {
      throw std::invalid_argument("unknown command " + command);
    }
    wl_display_roundtrip(display_);
    std::cout << "ok" << std::endl;
  }

 private:
  double panelTop() const { return height_ - panelAbove_ - panelHeight_; }

  // Taps a key, and follows the page the emoji page's keys turn to.
  void tapKey(const std::string& id, const Rhythm& rhythm = {}) {
    const Point at = keyCentre(id);
    down(at.x, panelTop() + at.y);
    rhythm.whileHeld(display_);
    up();
    const size_t count = EmojiCatalogue::sheets().size();
    if (page_ != Page::emoji) return;
    if (id == keyid::kEmojiNext) sheet_ = (sheet_ + 1) % count;
    if (id == keyid::kEmojiPrev) sheet_ = (sheet_ + count - 1) % count;
    if (const auto group = keyid::emojiTabGroup(id)) sheet_ = EmojiCatalogue::firstSheetOf(*group);
  }
  bool onSheet(const std::string& emoji) const {
    const auto& shown = EmojiCatalogue::sheets().at(sheet_).emoji;
    return std::find(shown.begin(), shown.end(), emoji) != shown.end();
  }

  Point keyCentre(const std::string& id) const {
    const auto rows = rowsFor(page_, PageOptions{true, purpose_, sheet_});
    const auto frames = layoutFrames(rows, {width_, panelHeight_});
    size_t i = 0;
    for (const Row& row : rows) {
      for (const Spec& spec : row) {
        if (spec.id == id) return {frames[i].midX(), frames[i].midY()};
        ++i;
      }
    }
    throw std::invalid_argument("no key " + id);
  }

  // On KWin a finger; elsewhere the pointer.
  void moveTo(double x, double y) {
    if (fake_) {
      // A touch cannot move before it is down, so the motion is dropped. The pointer path has no
      // such check and simply hovers.
      if (!touching_) return;
      org_kde_kwin_fake_input_touch_motion(fake_, 0, wl_fixed_from_double(x), wl_fixed_from_double(y));
      org_kde_kwin_fake_input_touch_frame(fake_);
      wl_display_roundtrip(display_);
      return;
    }
    // The protocol takes whole numbers as a position within an extent. Scaling both by 100 keeps
    // hundredths of a point: x 12.5 of width 400 is sent as 1250 of 40000.
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), static_cast<uint32_t>(x * 100),
                                            static_cast<uint32_t>(y * 100), static_cast<uint32_t>(width_ * 100),
                                            static_cast<uint32_t>(height_ * 100));
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }
  void down(double x, double y) {
    if (fake_) {
      touching_ = true;
      org_kde_kwin_fake_input_touch_down(fake_, 0, wl_fixed_from_double(x), wl_fixed_from_double(y));
      org_kde_kwin_fake_input_touch_frame(fake_);
      wl_display_roundtrip(display_);
      return;
    }
    // A button event carries no position, so the pointer has to be in place first. The roundtrip
    // inside moveTo() lets the compositor handle the motion before the press.
    moveTo(x, y);
    zwlr_virtual_pointer_v1_button(pointer_, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }
  // Lifts at the last position sent, which is why it takes no coordinates.
  void up() {
    if (fake_) {
      touching_ = false;
      org_kde_kwin_fake_input_touch_up(fake_, 0);
      org_kde_kwin_fake_input_touch_frame(fake_);
      wl_display_roundtrip(display_);
      return;
    }
    zwlr_virtual_pointer_v1_button(pointer_, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }

  void ctrl(const std::string& letter) {
    constexpr uint32_t kControlMask = 1u << 2;  // the "Control" modifier of the us keymap
    chord(KEY_LEFTCTRL, kControlMask, letterCode(letter));
  }
  void super(const std::string& arrow) {
    if (arrow != "left" && arrow != "right") throw std::invalid_argument("super needs left or right");
    constexpr uint32_t kSuperMask = 1u << 6;  // "Mod4", where the us keymap puts Super
    chord(KEY_LEFTMETA, kSuperMask, arrow == "left" ? KEY_LEFT : KEY_RIGHT);
  }

  // A modifier held around one key. A plain US keymap, sent once (KWin's
  // fake keys use its own).
  void chord(uint32_t modifier, uint32_t modifierMask, uint32_t code) {
    if (fake_) {
      org_kde_kwin_fake_input_keyboard_key(fake_, modifier, WL_KEYBOARD_KEY_STATE_PRESSED);
      org_kde_kwin_fake_input_keyboard_key(fake_, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      org_kde_kwin_fake_input_keyboard_key(fake_, code, WL_KEYBOARD_KEY_STATE_RELEASED);
      org_kde_kwin_fake_input_keyboard_key(fake_, modifier, WL_KEYBOARD_KEY_STATE_RELEASED);
      return;
    }
    if (!keyboard_) throw std::runtime_error("no virtual keyboard");
    if (!keymapSent_) {
      xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
      const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
      xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
      char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
      const size_t size = std::strlen(text) + 1;
      const int fd = memfd_create("keymap", MFD_CLOEXEC);
      if (ftruncate(fd, static_cast<off_t>(size)) < 0) throw std::runtime_error("keymap memory");
      void* memory = mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
      std::memcpy(memory, text, size);
      munmap(memory, size);
      zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
      close(fd);
      free(text);
      xkb_keymap_unref(keymap);
      xkb_context_unref(context);
      keymapSent_ = true;
      wl_display_roundtrip(display_);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    zwp_virtual_keyboard_v1_key(keyboard_, now(), modifier, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, modifierMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard_, now(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard_, now(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_key(keyboard_, now(), modifier, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
  }

  static uint32_t letterCode(const std::string& letter) {
    static const std::string qwerty = "qwertyuiopasdfghjklzxcvbnm";
    static const int codes[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O,
                                KEY_P, KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K,
                                KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    const size_t at = qwerty.find(letter);
    if (letter.size() != 1 || at == std::string::npos) throw std::invalid_argument("ctrl needs a letter");
    return static_cast<uint32_t>(codes[at]);
  }

  wl_display* display_;
  org_kde_kwin_fake_input* fake_ = nullptr;
  bool touching_ = false;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  bool keymapSent_ = false;
  double width_, height_, panelHeight_;
  double panelAbove_ = 0;
  Page page_ = Page::hangul;
  FieldPurpose purpose_ = FieldPurpose::unknown;
  size_t sheet_ = 0;
};

}  // namespace

// Exits with 2 on wrong usage, 1 on a missing display, missing input interface or failed command,
// and 0 when stdin ends.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fumblo-wl-driver WIDTH HEIGHT  (the output's size in points; commands on stdin)\n";
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "fumblo-wl-driver: no Wayland display\n";
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &g);
  // Globals arrive as events, so the check below means something only after this roundtrip.
  wl_display_roundtrip(display);
  if (!g.pointers && !g.fake) {
    std::cerr << "fumblo-wl-driver: the compositor offers no virtual pointer or fake input\n";
    return 1;
  }
  // The last argument is the panel height to start with; the panel command replaces it.
  Driver driver(display, g, std::stod(argv[1]), std::stod(argv[2]), 236);
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    // The first failing command ends the run, so later commands never act on an unexpected state.
    try {
      driver.run(line);
    } catch (const std::exception& error) {
      std::cerr << "fumblo-wl-driver: " << error.what() << "\n";
      return 1;
    }
  }
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
