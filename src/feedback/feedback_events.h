#pragma once

#include <string_view>

namespace fumblo {

// The phone's feedback service plays named events of its theme, each as the
// user's profile says: full plays sound and vibration, quiet vibration only,
// silent nothing. The keyboard's impacts map to three of those events by
// intensity:
// - a key-down (0.7) is "button-pressed", played as the profile says: the
//   key's click is that event's sound;
// - a cursor step of the space-bar drag (0.4) is "button-released", the
//   faintest vibration, never a sound (a drag steps many times a second);
// - the space bar held until its cursor track arms (1.0) is "window-close",
//   a longer vibration, never a sound.
struct FeedbackEvent {
  std::string_view name;
  // Played at most as the quiet profile plays it: vibration, no sound.
  bool vibrationOnly = false;

  bool operator==(const FeedbackEvent&) const = default;
};

FeedbackEvent feedbackEventFor(double intensity);

}  // namespace fumblo
