#include "wayland/virtual_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace fumblo {

VirtualKeyboard::VirtualKeyboard(WaylandDisplay& display) : display_(display) {
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(display.virtualKeyboards(), display.seat());
}

VirtualKeyboard::~VirtualKeyboard() {
  display_.fieldRequests().settle();
  if (keyboard_) zwp_virtual_keyboard_v1_destroy(keyboard_);
}

// A keymap goes whatever the field: the keys after it are typed with it.
void VirtualKeyboard::uploadKeymap(const std::string& text) {
  display_.fieldRequests().send(FieldRequests::Kind::keep, [keyboard = keyboard_, text] { send(keyboard, text); });
}

void VirtualKeyboard::send(zwp_virtual_keyboard_v1* keyboard, const std::string& text) {
  // The keymap travels as a file the compositor maps, ending in a NUL.
  const size_t size = text.size() + 1;
  const int fd = memfd_create("fumblo-keymap", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) < 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot make shared memory for the keymap");
  }
  void* memory = mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    throw std::runtime_error("cannot map shared memory for the keymap");
  }
  std::memcpy(memory, text.c_str(), size);
  munmap(memory, size);
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
  close(fd);
}

uint32_t VirtualKeyboard::milliseconds() const {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A key goes to the surface that has the keyboard focus: it waits as edits do.
void VirtualKeyboard::tap(uint32_t evdevCode, uint32_t) {
  display_.fieldRequests().send(FieldRequests::Kind::edit, [keyboard = keyboard_, evdevCode, time = milliseconds()] {
    zwp_virtual_keyboard_v1_key(keyboard, time, evdevCode, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, time, evdevCode, WL_KEYBOARD_KEY_STATE_RELEASED);
  });
}

}  // namespace fumblo
