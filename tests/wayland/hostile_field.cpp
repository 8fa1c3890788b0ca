// A text field that breaks the promises a keyboard might rely on, to show
// what the keyboard does with it: a window holding one field that speaks
// text-input-v3. The first argument says how it misbehaves:
//   mute N     answers its first N edits with its text, then never again
//              (it still applies everything it is sent)
//   storm N    enables and disables its input method N times as fast as the
//              compositor takes the requests, then stays enabled and answers
//              every edit
// Either gives its input method up when it loses the focus, as the protocol
// asks. Prints "TEXT[...]" whenever its text changes, "ENTER" when it takes
// the keyboard focus and "DONE" when a storm is over. The command "close" on
// stdin takes its window away, as a program closing one of its windows; the
// field's connection stays.
#include <poll.h>
#include <sys/mman.h>
#include <unicode/utf8.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "text-input-unstable-v3-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

enum class Mode { mute, storm };

struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* shell = nullptr;
  zwp_text_input_manager_v3* textInputs = nullptr;
};

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  const std::string_view is(interface);
  if (is == wl_compositor_interface.name)
    g.compositor = bind<wl_compositor>(registry, name, wl_compositor_interface, 4);
  if (is == wl_shm_interface.name) g.shm = bind<wl_shm>(registry, name, wl_shm_interface, 1);
  if (is == wl_seat_interface.name && !g.seat) g.seat = bind<wl_seat>(registry, name, wl_seat_interface, 1);
  if (is == xdg_wm_base_interface.name) g.shell = bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1);
  if (is == zwp_text_input_manager_v3_interface.name) {
    g.textInputs = bind<zwp_text_input_manager_v3>(registry, name, zwp_text_input_manager_v3_interface, 1);
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{global, globalRemove};

class HostileField {
 public:
  HostileField(wl_display* display, const Globals& g, Mode mode, int count)
      : display_(display), g_(g), mode_(mode), count_(count) {
    static const xdg_wm_base_listener shellListener{
        [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }};
    xdg_wm_base_add_listener(g_.shell, &shellListener, this);
    surface_ = wl_compositor_create_surface(g_.compositor);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(g_.shell, surface_);
    static const xdg_surface_listener surfaceListener{[](void* data, xdg_surface* surface, uint32_t serial) {
      xdg_surface_ack_configure(surface, serial);
      static_cast<HostileField*>(data)->draw();
    }};
    xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    static const xdg_toplevel_listener toplevelListener{
        [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
          auto& self = *static_cast<HostileField*>(data);
          if (width > 0) self.width_ = width;
          if (height > 0) self.height_ = height;
        },
        [](void*, xdg_toplevel*) {}, [](void*, xdg_toplevel*, int32_t, int32_t) {},
        [](void*, xdg_toplevel*, wl_array*) {}};
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_title(toplevel_, "hostile field");
    wl_surface_commit(surface_);

    keyboard_ = wl_seat_get_keyboard(g_.seat);
    static const wl_keyboard_listener keyboardListener{
        [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
          static_cast<HostileField*>(data)->keymap(format, fd, size);
        },
        [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
        [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
          if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<HostileField*>(data)->key(key);
        },
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
          auto& self = *static_cast<HostileField*>(data);
          if (self.xkbState_) xkb_state_update_mask(self.xkbState_, depressed, latched, locked, 0, 0, group);
        },
        [](void*, wl_keyboard*, int32_t, int32_t) {}};
    wl_keyboard_add_listener(keyboard_, &keyboardListener, this);

    input_ = zwp_text_input_manager_v3_get_text_input(g_.textInputs, g_.seat);
    static const zwp_text_input_v3_listener inputListener{
        [](void* data, zwp_text_input_v3*, wl_surface*) { static_cast<HostileField*>(data)->entered(); },
        [](void* data, zwp_text_input_v3*, wl_surface*) { static_cast<HostileField*>(data)->left(); },
        // The preedit is drawn, never held: nothing to keep.
        [](void*, zwp_text_input_v3*, const char*, int32_t, int32_t) {},
        [](void* data, zwp_text_input_v3*, const char* text) {
          static_cast<HostileField*>(data)->pendingCommit_ = text ? text : "";
        },
        [](void* data, zwp_text_input_v3*, uint32_t before, uint32_t) {
          static_cast<HostileField*>(data)->pendingDelete_ = before;
        },
        [](void* data, zwp_text_input_v3*, uint32_t) { static_cast<HostileField*>(data)->done(); }};
    zwp_text_input_v3_add_listener(input_, &inputListener, this);
  }

  // Takes the window away, as a program closing one of its windows: its
  // field gives the input method up first (a compositor tells the keyboard
  // nothing when the focused window just goes). The connection stays.
  void close() {
    if (!toplevel_) return;
    left();
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
    toplevel_ = nullptr;
  }

  // Sends what waits; false when the compositor is gone.
  bool flush() {
    while (wl_display_flush(display_) < 0) {
      if (errno != EAGAIN) return false;
      pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
      poll(&out, 1, -1);
    }
    return true;
  }

  // Whether a storm is under way: the main loop then reads events without
  // waiting and calls stormOn() again.
  bool storming() const { return stormLeft_ > 0; }

  // Each cycle is two commits to the compositor, which tells the keyboard of
  // an activation and a deactivation. A few cycles at a time, so that the
  // events that come meanwhile are read and the field itself is never
  // dropped for falling behind.
  void stormOn() {
    for (int i = 0; i < 16 && stormLeft_ > 0; ++i, --stormLeft_) {
      enable();
      zwp_text_input_v3_disable(input_);
      zwp_text_input_v3_commit(input_);
    }
    if (stormLeft_ > 0) return;
    std::cout << "DONE" << std::endl;
    enable();
  }

 private:
  void entered() {
    std::cout << "ENTER" << std::endl;
    if (mode_ == Mode::storm && !stormed_) {
      stormed_ = true;
      stormLeft_ = count_;
      return;
    }
    enable();
  }

  // The compositor tells the keyboard that the field lost the focus only
  // once the field gives its input method up.
  void left() {
    zwp_text_input_v3_disable(input_);
    zwp_text_input_v3_commit(input_);
  }

  void enable() {
    zwp_text_input_v3_enable(input_);
    zwp_text_input_v3_set_content_type(input_, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
    tell();
  }

  void tell() {
    zwp_text_input_v3_set_surrounding_text(input_, text_.c_str(), static_cast<int32_t>(text_.size()),
                                           static_cast<int32_t>(text_.size()));
    zwp_text_input_v3_commit(input_);
  }

  void done() {
    const std::string before = text_;
    if (pendingDelete_ > 0) text_.erase(text_.size() - std::min<size_t>(pendingDelete_, text_.size()));
    text_ += pendingCommit_;
    const bool edited = pendingDelete_ > 0 || !pendingCommit_.empty();
    pendingDelete_ = 0;
    pendingCommit_.clear();
    changed(before);
    if (edited) ++edits_;
    answer();
  }

  void answer() {
    if (mode_ == Mode::mute && edits_ > count_) return;
    tell();
  }

  void keymap(uint32_t format, int fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      ::close(fd);
      return;
    }
    void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(context_, static_cast<const char*>(memory),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(memory, size);
    if (!keymap) return;
    if (xkbState_) xkb_state_unref(xkbState_);
    xkbState_ = xkb_state_new(keymap);
    xkb_keymap_unref(keymap);
  }

  void key(uint32_t key) {
    if (!xkbState_) return;
    const std::string before = text_;
    const xkb_keycode_t code = key + 8;
    if (xkb_state_key_get_one_sym(xkbState_, code) == XKB_KEY_BackSpace) {
      // Its last character goes (one code point: syllables and jamo are one each).
      auto end = static_cast<int32_t>(text_.size());
      if (end > 0) U8_BACK_1(reinterpret_cast<const uint8_t*>(text_.data()), 0, end);
      text_.resize(static_cast<size_t>(end));
    } else {
      char typed[16] = {};
      xkb_state_key_get_utf8(xkbState_, code, typed, sizeof typed);
      text_ += typed;
    }
    changed(before);
    answer();
  }

  void changed(const std::string& before) {
    if (text_ != before) std::cout << "TEXT[" << text_ << "]" << std::endl;
  }

  void draw() {
    if (!toplevel_) return;
    const int stride = width_ * 4;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height_);
    const int fd = memfd_create("hostile-field", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) < 0) return;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
      std::memset(pixels, 0xee, size);
      munmap(pixels, size);
    }
    wl_shm_pool* pool = wl_shm_create_pool(g_.shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_XRGB8888);
    static const wl_buffer_listener release{[](void*, wl_buffer* b) { wl_buffer_destroy(b); }};
    wl_buffer_add_listener(buffer, &release, nullptr);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_surface_attach(surface_, buffer, 0, 0);
    wl_surface_damage(surface_, 0, 0, width_, height_);
    wl_surface_commit(surface_);
  }

  wl_display* display_;
  const Globals& g_;
  Mode mode_;
  int count_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  int width_ = 360, height_ = 400;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_state* xkbState_ = nullptr;
  zwp_text_input_v3* input_ = nullptr;
  int stormLeft_ = 0;
  bool stormed_ = false;
  std::string text_;
  std::string pendingCommit_;
  uint32_t pendingDelete_ = 0;
  int edits_ = 0;
};

std::optional<Mode> modeNamed(const std::string& name) {
  if (name == "mute") return Mode::mute;
  if (name == "storm") return Mode::storm;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Mode> mode = argc >= 2 ? modeNamed(argv[1]) : std::nullopt;
  if (!mode || argc != 3) {
    std::cerr << "usage: fumblo-hostile-field mute N | storm N\n";
    return 2;
  }
  const int count = std::stoi(argv[2]);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "fumblo-hostile-field: no Wayland display\n";
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &g);
  wl_display_roundtrip(display);
  if (!g.compositor || !g.shm || !g.seat || !g.shell || !g.textInputs) {
    std::cerr << "fumblo-hostile-field: the compositor offers no text-input-v3 with a window and a seat\n";
    return 1;
  }
  HostileField field(display, g, *mode, count);
  pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  std::string command;
  while (field.flush()) {
    if (wl_display_prepare_read(display) != 0) {
      wl_display_dispatch_pending(display);
      continue;
    }
    if (poll(watched, 2, field.storming() ? 0 : -1) < 0 && errno != EINTR) break;
    if (watched[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) break;
    } else {
      wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) break;
    if (field.storming()) field.stormOn();
    if (watched[1].revents & (POLLIN | POLLHUP)) {
      char chunk[64];
      const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
      if (got <= 0) {
        watched[1].fd = -1;
        continue;
      }
      command.append(chunk, static_cast<size_t>(got));
      for (size_t end; (end = command.find('\n')) != std::string::npos; command.erase(0, end + 1)) {
        if (command.compare(0, end, "close") == 0) field.close();
      }
    }
  }
  wl_display_disconnect(display);
  return 0;
}
