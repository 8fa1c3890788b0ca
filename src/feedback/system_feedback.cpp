#include "feedback/system_feedback.h"

#include "feedback/feedbackd_feedback.h"
#include "feedback/session_bus_address.h"
#include "platform/log.h"
#include "platform/silent_feedback.h"

namespace fumblo {

std::unique_ptr<Feedback> makeSystemFeedback(const std::string& program) {
  const Log log(program);
  // Asked without letting the bus library launch a bus of its own.
  if (sessionBusAddress()) return std::make_unique<FeedbackdFeedback>(program, log);
  log(LogCategory::feedback, "no session bus, so no feedback service: keys are silent");
  return std::make_unique<SilentFeedback>();
}

}  // namespace fumblo
