#pragma once

#include "platform/main_queue.h"

namespace fumblo {

// Whether a frame asks the compositor for a callback once it has shown it,
// which the next frame then waits for. A frame close behind the one before
// (a finger dragging, a quick run of changes) asks, so the frames after it
// come no faster than the compositor shows them. A lone frame (each of a
// tap's, the press and the release) asks for none: its callback would only
// wake the keyboard for nothing. Until the compositor has shown a frame of
// the panel every frame asks, to learn that the panel is on screen.
class FramePacing {
 public:
  // Two frames of a 60 Hz screen.
  static constexpr double kCloseBehind = 0.032;

  // A frame is sent at `now`.
  bool asksForCallback(Instant now, bool shownYet) {
    const bool close = now - lastFrame_ < kCloseBehind;
    lastFrame_ = now;
    return close || !shownYet;
  }
  // The panel went: its next frame is the first.
  void reset() { lastFrame_ = kDistantPast; }

 private:
  Instant lastFrame_ = kDistantPast;
};

}  // namespace fumblo
