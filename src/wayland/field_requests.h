#pragma once

#include <wayland-client.h>

#include <functional>
#include <vector>

namespace fumblo {

// Requests meant for the field that has the focus leave only once every
// event the compositor sent before them has been handled. A compositor hands
// an input method's edit (and a virtual keyboard's key) to whichever field
// has the focus when it reads the request: an edit made while the keyboard
// still works through older events (taps that came just before a field
// closed) would reach the field that took the focus since, its deactivation
// and the next activation already on their way. So edits wait, in order,
// until nothing read or readable is left unhandled, and those still waiting
// when the focus moves are dropped. Requests that must reach the compositor
// whatever the field (keymaps, round trips) keep their place among them and
// are never dropped.
class FieldRequests {
 public:
  enum class Kind { edit, keep };
  enum class Turn {
    done,    // nothing waits
    behind,  // events kept coming: call again on the next turn of the loop
    broken,  // the connection broke
  };
  // Rounds of reading and handling before dispatch() lets the loop go on.
  static constexpr int kRounds = 8;

  explicit FieldRequests(wl_display* display) : display_(display) {}
  FieldRequests(const FieldRequests&) = delete;
  FieldRequests& operator=(const FieldRequests&) = delete;

  void send(Kind kind, std::function<void()> request);
  // The focus moved (a field's deactivation or another's activation is being
  // handled): edits still waiting were meant for the field that had it.
  void focusMoved();
  bool holding() const { return !held_.empty(); }
  // On the main thread, outside any handler: handles the events already
  // read; while requests wait, reads what else the socket holds, handles it,
  // and sends them once nothing is left unhandled.
  Turn dispatch();
  // Before the objects the requests use go: drops the edits, sends the rest.
  void settle();

 private:
  struct Request {
    Kind kind;
    std::function<void()> send;
  };
  // 1 when nothing read or readable is left unhandled, 0 when events came
  // (now queued), -1 when the connection broke.
  int caughtUp();
  void sendHeld();

  wl_display* display_;
  std::vector<Request> held_;
};

}  // namespace fumblo
