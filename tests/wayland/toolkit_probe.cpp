// A bare input method for measuring what programs do with what an input
// method sends them: it binds the seat's input method (v2) and a virtual
// keyboard, and sends exactly what it is told, nothing more. Reads one
// command per line from stdin and answers each with "ok":
//   preedit TEXT        a preedit, the cursor after it (no TEXT: empty)
//   commit TEXT         text to commit
//   delete BEFORE AFTER delete_surrounding_text, in bytes as the protocol says
//   done                sends the requests above as one commit (with the
//                       serial of the last done received)
//   key NAME            a key of the virtual keyboard, pressed and released
//                       (BackSpace, Return, Left, Right, Home, End, a, u),
//                       ctrl+NAME with Control held
//   sleep MS            waits, still reading the compositor's events
// TEXT may hold \n for a new line and \\ for a backslash. Writes to the
// file named by its argument (stdout without one), with the milliseconds of
// a steady clock, every state the compositor sends when it ends with done:
//   STATE MS active=0|1 serial=N cursor=C anchor=A cause=N text=[...]
// (the cursor and anchor are byte offsets into the text) and
//   SENT MS N           when the Nth commit request went out.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "input-method-unstable-v2-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwp_input_method_manager_v2* methods = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  const std::string_view is(interface);
  if (is == wl_seat_interface.name && !g.seat) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (is == zwp_input_method_manager_v2_interface.name) {
    g.methods = static_cast<zwp_input_method_manager_v2*>(
        wl_registry_bind(registry, name, &zwp_input_method_manager_v2_interface, 1));
  } else if (is == zwp_virtual_keyboard_manager_v1_interface.name) {
    g.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{global, globalRemove};

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string unescape(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 1 < in.size()) {
      ++i;
      out += in[i] == 'n' ? '\n' : in[i];
    } else {
      out += in[i];
    }
  }
  return out;
}

std::string escape(const std::string& in) {
  std::string out;
  for (const char c : in) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// The state the compositor describes, taken as a whole at each done.
struct FieldState {
  bool active = false;
  std::string text;
  uint32_t cursor = 0;
  uint32_t anchor = 0;
  uint32_t cause = 0;
};

class Probe {
 public:
  Probe(wl_display* display, const Globals& g, std::ostream& events) : display_(display), events_(events) {
    method_ = zwp_input_method_manager_v2_get_input_method(g.methods, g.seat);
    static const zwp_input_method_v2_listener listener{
        [](void* data, zwp_input_method_v2*) {
          auto& self = *static_cast<Probe*>(data);
          // Activation starts a new state: what came before it is gone.
          self.pending_ = FieldState{};
          self.pending_.active = true;
        },
        [](void* data, zwp_input_method_v2*) { static_cast<Probe*>(data)->pending_.active = false; },
        [](void* data, zwp_input_method_v2*, const char* text, uint32_t cursor, uint32_t anchor) {
          auto& p = static_cast<Probe*>(data)->pending_;
          p.text = text ? text : "";
          p.cursor = cursor;
          p.anchor = anchor;
        },
        [](void* data, zwp_input_method_v2*, uint32_t cause) { static_cast<Probe*>(data)->pending_.cause = cause; },
        [](void*, zwp_input_method_v2*, uint32_t, uint32_t) {},
        [](void* data, zwp_input_method_v2*) { static_cast<Probe*>(data)->done(); },
        [](void* data, zwp_input_method_v2*) {
          static_cast<Probe*>(data)->events_ << "UNAVAILABLE " << nowMs() << std::endl;
        }};
    zwp_input_method_v2_add_listener(method_, &listener, this);
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
    sendKeymap();
  }

  void run(const std::string& line) {
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "preedit") {
      const std::string text = unescape(rest);
      const auto end = static_cast<int32_t>(text.size());
      zwp_input_method_v2_set_preedit_string(method_, text.c_str(), end, end);
    } else if (command == "commit") {
      zwp_input_method_v2_commit_string(method_, unescape(rest).c_str());
    } else if (command == "delete") {
      std::istringstream in(rest);
      uint32_t before = 0, after = 0;
      in >> before >> after;
      zwp_input_method_v2_delete_surrounding_text(method_, before, after);
    } else if (command == "done") {
      zwp_input_method_v2_commit(method_, serial_);
      ++commits_;
      wl_display_flush(display_);
      events_ << "SENT " << nowMs() << ' ' << commits_ << std::endl;
    } else if (command == "key") {
      key(rest);
    } else if (command == "sleep") {
      const long long until = nowMs() + std::stoll(rest);
      while (nowMs() < until) dispatchFor(static_cast<int>(until - nowMs()));
    } else {
      std::cerr << "unknown command: " << line << std::endl;
    }
    wl_display_flush(display_);
    std::cout << "ok" << std::endl;
  }

  // Reads the compositor's events for at most MS milliseconds.
  void dispatchFor(int ms) {
    wl_display_flush(display_);
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN)) {
      if (wl_display_dispatch(display_) < 0) throw std::runtime_error("the compositor went away");
    } else {
      wl_display_dispatch_pending(display_);
    }
  }

 private:
  void done() {
    ++serial_;
    state_ = pending_;
    events_ << "STATE " << nowMs() << " active=" << state_.active << " serial=" << serial_
            << " cursor=" << state_.cursor << " anchor=" << state_.anchor << " cause=" << state_.cause << " text=["
            << escape(state_.text) << "]" << std::endl;
  }

  void sendKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) < 0) throw std::runtime_error("keymap memory");
    void* map = mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) throw std::runtime_error("keymap memory");
    std::memcpy(map, text, size);
    munmap(map, size);
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
  }

  void key(const std::string& spelled) {
    static const std::map<std::string, uint32_t> codes{
        {"BackSpace", KEY_BACKSPACE}, {"Return", KEY_ENTER}, {"Left", KEY_LEFT}, {"Right", KEY_RIGHT},
        {"Home", KEY_HOME},           {"End", KEY_END},      {"a", KEY_A},       {"u", KEY_U}};
    const bool control = spelled.starts_with("ctrl+");
    const std::string name = control ? spelled.substr(5) : spelled;
    const auto found = codes.find(name);
    if (found == codes.end()) {
      std::cerr << "unknown key: " << spelled << std::endl;
      return;
    }
    constexpr uint32_t kControlMask = 1u << 2;  // the "Control" modifier of the us keymap
    const auto time = static_cast<uint32_t>(nowMs());
    if (control) zwp_virtual_keyboard_v1_modifiers(keyboard_, kControlMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard_, time, found->second, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard_, time + 1, found->second, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (control) zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    wl_display_flush(display_);
  }

  wl_display* display_;
  std::ostream& events_;
  zwp_input_method_v2* method_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  FieldState pending_;
  FieldState state_;
  uint32_t serial_ = 0;
  int commits_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::ofstream log;
  if (argc > 1) log.open(argv[1], std::ios::app);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "no Wayland display" << std::endl;
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &g);
  wl_display_roundtrip(display);
  if (!g.seat || !g.methods || !g.keyboards) {
    std::cerr << "the compositor offers no seat, input method or virtual keyboard" << std::endl;
    return 1;
  }
  Probe probe(display, g, argc > 1 ? static_cast<std::ostream&>(log) : std::cout);
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;

  std::string buffered;
  for (;;) {
    pollfd fds[2]{{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    wl_display_flush(display);
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      if (wl_display_dispatch(display) < 0) {
        std::cerr << "the compositor went away" << std::endl;
        return 1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char chunk[4096];
      const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
      if (got <= 0) return 0;
      buffered.append(chunk, static_cast<size_t>(got));
      for (size_t end; (end = buffered.find('\n')) != std::string::npos;) {
        const std::string line = buffered.substr(0, end);
        buffered.erase(0, end + 1);
        if (!line.empty()) probe.run(line);
      }
    }
  }
}
