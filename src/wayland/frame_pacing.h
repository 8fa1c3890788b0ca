#pragma once

#include "platform/main_queue.h"

namespace fumblo {

// Whether a frame asks the compositor for a callback once it has shown it,
// which the next frame then waits for. A run of frames close behind one
// another (a finger dragging, a quick run of changes) asks from its third
// frame on, so the frames after it come no faster than the compositor shows
// them. A lone frame asks for none, nor does one close behind a lone one (a
// tap's press and release handled together, or one thumb's release and the
// other's press): its callback would only wake the keyboard for nothing,
// and one frame the compositor never shows costs less than that wake-up.
// Until the compositor has shown a frame of the panel every frame asks, to
// learn that the panel is on screen.
class FramePacing {
 public:
  // Two frames of a 60 Hz screen.
  static constexpr double kCloseBehind = 0.032;

  // A frame is sent at `now`.
  bool asksForCallback(Instant now, bool shownYet) {
    closeRun_ = now - lastFrame_ < kCloseBehind ? closeRun_ + 1 : 0;
    lastFrame_ = now;
    return closeRun_ >= 2 || !shownYet;
  }
  // The panel went: its next frame is the first.
  void reset() {
    lastFrame_ = kDistantPast;
    closeRun_ = 0;
  }

 private:
  Instant lastFrame_ = kDistantPast;
  int closeRun_ = 0;  // frames close behind the one before, in a row
};

}  // namespace fumblo
