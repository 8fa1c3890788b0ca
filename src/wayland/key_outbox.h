#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/main_queue.h"
#include "wayland/keymap.h"

namespace fumblo {

// Where key presses go: the virtual keyboard of the seat.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void uploadKeymap(const std::string& text) = 0;
  // Presses and releases a key: its code in the keymap sent last, and the
  // keysym it types there.
  virtual void tap(uint32_t evdevCode, uint32_t keysym) = 0;
  // Calls done once the compositor has handled everything sent so far.
  virtual void whenHandled(std::function<void()> done) = 0;
};

// Types text and keys through a virtual keyboard in order. A key sent right
// after the keymap changed can be lost (a program may still be reading the
// new keymap), so after every new keymap the outbox holds the keys that
// follow until the compositor has handled it and a moment has passed.
//
// A character gets its key when its turn comes. When every shared key is
// taken, the least recently typed one changes meaning, but only once it has
// not been typed for kReuseAge: an X program reads key codes with the
// keymap the X server has when it gets round to them, so a program that
// fell behind would type the key's new character for its old presses.
class KeyOutbox {
 public:
  static constexpr double kKeymapSettle = 0.05;  // seconds
  // Longer than a busy program falls behind, shorter than typing through
  // every shared key at a fast typist's pace (about 3.3 s).
  static constexpr double kReuseAge = 3.0;  // seconds

  KeyOutbox(KeySink& sink, MainQueue& queue);
  ~KeyOutbox();

  // Sends the keymap ahead of the first key, so keys the keymap always has
  // are never held.
  void prepare();
  void type(std::string_view utf8);
  void press(NamedKey key);
  // Presses a key at once, ahead of whatever waits: the field's answer to
  // the key before it showed that it needs another.
  void pressAhead(NamedKey key);
  // Runs a request to the field in its place among the keys: at once when
  // nothing waits, else after the keys before it.
  void run(std::function<void()> request);
  // What a barrier that timed out does with what waits behind it.
  enum class OnTimeout { proceed, drop, wait };
  // Holds what follows until released or timed out: a program may apply
  // the protocol's requests as they arrive but keys only later, so a request
  // sent right after a key could overtake it. Tickets rise; releasing one
  // releases every barrier with a ticket up to it. On time-out, what waits
  // goes on, unless decide (asked then) says it must be dropped, or that
  // the barrier holds for another timeout.
  void barrier(uint64_t ticket, double timeout, std::function<OnTimeout()> decide = {});
  void release(uint64_t ticket);
  // Runs done once the compositor has handled everything sent so far (and
  // so has sent everything it had for this program before), unless the
  // outbox is gone by then.
  void whenCompositorCaughtUp(std::function<void()> done);
  // Whether keys are waiting for a keymap to settle or a barrier.
  bool holding() const { return hold_ != Hold::none; }
  // Drops the keys and requests still waiting (the field they were meant
  // for lost the focus): none of them may reach the next one. Keymaps
  // still go, in order.
  void dropQueued();

 private:
  struct Upload {};
  struct Barrier {
    uint64_t ticket;
    double timeout;
    std::function<OnTimeout()> decide;
  };
  enum class Hold { none, keymap, barrier, reuse };
  struct Key {
    uint32_t code;
  };
  struct Character {
    char32_t c;
  };
  using Item = std::variant<Upload, Barrier, Key, Character, std::function<void()>>;
  void resume();
  void flush();
  void armBarrier(double timeout, std::function<OnTimeout()> decide);
  void upload();
  // Sends c's key, or holds the outbox (putting c back first) while its
  // key is being made.
  void send(char32_t c);
  void tap(uint32_t code);

  KeySink& sink_;
  MainQueue& queue_;
  Keymap keymap_;
  bool uploaded_ = false;
  Hold hold_ = Hold::none;
  uint64_t heldTicket_ = 0, released_ = 0;
  // Items are made in place (emplace_*): GCC 12 at -O3 took a temporary
  // Item moved into the deque for one that may be read uninitialised.
  std::deque<Item> pending_;
  std::map<uint32_t, Instant> lastTapped_;  // evdev code -> when
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  TaskHandle settle_;
};

}  // namespace fumblo
