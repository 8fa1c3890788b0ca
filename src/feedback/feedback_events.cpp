/*
 * Picks the event by upper limits: 0.55 itself already presses, 0.85 closes.
 */
#include "feedback/feedback_events.h"

namespace fumblo {

FeedbackEvent feedbackEventFor(double intensity) {
  if (intensity < 0.55) return {"button-released", true};
  if (intensity < 0.85) return {"button-pressed", false};
  return {"window-close", true};
}

}  // namespace fumblo
