// The toolkit probe's input method for compositors that speak input-method
// v1 (KWin), which start their input method themselves: so it reads its
// commands from the named pipe COMMANDS and answers each with "ok" on the
// named pipe ANSWERS, and writes what the compositor tells it to LOG.
//   toolkit_probe_v1 COMMANDS ANSWERS LOG
// Commands as the v2 probe's (preedit, commit, delete, done, key, sleep);
// v1 has no done: each request takes effect at once, a delete with the next
// commit, so "done" only answers. "key NAME" sends a keysym (BackSpace,
// Return, Left, Right, Home, End). Writes
//   STATE MS active=0|1 serial=N cursor=C anchor=A cause=0 text=[...]
// on each surrounding text, activation and deactivation, and SENT MS N for
// each commit_string.
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "input-method-unstable-v1-client-protocol.h"

namespace {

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

class ProbeV1 {
 public:
  ProbeV1(zwp_input_method_v1* method, std::ostream& events) : events_(events) {
    static const zwp_input_method_v1_listener listener{
        [](void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
          static_cast<ProbeV1*>(data)->activated(context);
        },
        [](void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
          static_cast<ProbeV1*>(data)->deactivated(context);
        }};
    zwp_input_method_v1_add_listener(method, &listener, this);
  }

  void run(const std::string& line) {
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (!context_) {
      if (command != "sleep" && command != "done") std::cerr << "no field for: " << line << std::endl;
      return;
    }
    if (command == "preedit") {
      const std::string text = unescape(rest);
      zwp_input_method_context_v1_preedit_cursor(context_, static_cast<int32_t>(text.size()));
      zwp_input_method_context_v1_preedit_string(context_, serial_, text.c_str(), text.c_str());
    } else if (command == "commit") {
      zwp_input_method_context_v1_commit_string(context_, serial_, unescape(rest).c_str());
      events_ << "SENT " << nowMs() << ' ' << ++commits_ << std::endl;
    } else if (command == "delete") {
      std::istringstream in(rest);
      uint32_t before = 0, after = 0;
      in >> before >> after;
      zwp_input_method_context_v1_delete_surrounding_text(context_, -static_cast<int32_t>(before), before + after);
    } else if (command == "key") {
      static const std::map<std::string, uint32_t> syms{{"BackSpace", XKB_KEY_BackSpace}, {"Return", XKB_KEY_Return},
                                                        {"Left", XKB_KEY_Left},           {"Right", XKB_KEY_Right},
                                                        {"Home", XKB_KEY_Home},           {"End", XKB_KEY_End}};
      const auto found = syms.find(rest);
      if (found == syms.end()) {
        std::cerr << "unknown key: " << rest << std::endl;
        return;
      }
      const auto time = static_cast<uint32_t>(nowMs());
      zwp_input_method_context_v1_keysym(context_, serial_, time, found->second, WL_KEYBOARD_KEY_STATE_PRESSED, 0);
      zwp_input_method_context_v1_keysym(context_, serial_, time + 1, found->second, WL_KEYBOARD_KEY_STATE_RELEASED, 0);
    } else if (command != "done" && command != "sleep") {
      std::cerr << "unknown command: " << line << std::endl;
    }
  }

 private:
  void activated(zwp_input_method_context_v1* context) {
    if (context_) zwp_input_method_context_v1_destroy(context_);
    context_ = context;
    static const zwp_input_method_context_v1_listener listener{
        [](void* data, zwp_input_method_context_v1*, const char* text, uint32_t cursor, uint32_t anchor) {
          auto& self = *static_cast<ProbeV1*>(data);
          self.text_ = text ? text : "";
          self.cursor_ = cursor;
          self.anchor_ = anchor;
          self.print(true);
        },
        [](void*, zwp_input_method_context_v1*) {},
        [](void*, zwp_input_method_context_v1*, uint32_t, uint32_t) {},
        [](void*, zwp_input_method_context_v1*, uint32_t, uint32_t) {},
        [](void* data, zwp_input_method_context_v1*, uint32_t serial) {
          static_cast<ProbeV1*>(data)->serial_ = serial;
        },
        [](void*, zwp_input_method_context_v1*, const char*) {}};
    zwp_input_method_context_v1_add_listener(context_, &listener, this);
    text_.clear();
    cursor_ = anchor_ = 0;
    print(true);
  }

  void deactivated(zwp_input_method_context_v1* context) {
    if (context == context_) {
      print(false);
      context_ = nullptr;
    }
    zwp_input_method_context_v1_destroy(context);
  }

  void print(bool active) {
    events_ << "STATE " << nowMs() << " active=" << active << " serial=" << serial_ << " cursor=" << cursor_
            << " anchor=" << anchor_ << " cause=0 text=[" << escape(text_) << "]" << std::endl;
  }

  std::ostream& events_;
  zwp_input_method_context_v1* context_ = nullptr;
  std::string text_;
  uint32_t cursor_ = 0;
  uint32_t anchor_ = 0;
  uint32_t serial_ = 0;
  int commits_ = 0;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::string_view(interface) == zwp_input_method_v1_interface.name) {
    *static_cast<zwp_input_method_v1**>(data) =
        static_cast<zwp_input_method_v1*>(wl_registry_bind(registry, name, &zwp_input_method_v1_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{global, globalRemove};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: toolkit_probe_v1 COMMANDS ANSWERS LOG" << std::endl;
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "no Wayland display" << std::endl;
    return 1;
  }
  zwp_input_method_v1* method = nullptr;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &method);
  wl_display_roundtrip(display);
  if (!method) {
    std::cerr << "the compositor gives this client no input method" << std::endl;
    return 1;
  }
  std::ofstream log(argv[3], std::ios::app);
  ProbeV1 probe(method, log);
  wl_display_roundtrip(display);
  // Opened read-write, the pipe never reports an end while the driver
  // script comes and goes.
  const int commands = open(argv[1], O_RDWR | O_CLOEXEC);
  std::ofstream answers(argv[2]);
  if (commands < 0 || !answers) {
    std::cerr << "cannot open the pipes" << std::endl;
    return 1;
  }
  answers << "ready" << std::endl;

  std::string buffered;
  long long sleepUntil = 0;
  for (;;) {
    pollfd fds[2]{{commands, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    wl_display_flush(display);
    const int wait = sleepUntil ? static_cast<int>(std::max(0LL, sleepUntil - nowMs())) : -1;
    if (poll(fds, 2, wait) < 0) continue;
    if (fds[1].revents & POLLIN) {
      if (wl_display_dispatch(display) < 0) return 0;  // the compositor ended
    }
    if (sleepUntil && nowMs() >= sleepUntil) {
      sleepUntil = 0;
      answers << "ok" << std::endl;
    }
    if (!sleepUntil && (fds[0].revents & POLLIN)) {
      char chunk[4096];
      const ssize_t got = read(commands, chunk, sizeof chunk);
      if (got > 0) buffered.append(chunk, static_cast<size_t>(got));
    }
    for (size_t end; !sleepUntil && (end = buffered.find('\n')) != std::string::npos;) {
      const std::string line = buffered.substr(0, end);
      buffered.erase(0, end + 1);
      if (line.starts_with("sleep ")) {
        sleepUntil = nowMs() + std::stoll(line.substr(6));
        continue;
      }
      if (!line.empty()) probe.run(line);
      wl_display_flush(display);
      answers << "ok" << std::endl;
    }
  }
}
