#include "feedback/system_feedback.h"

#include <cstdlib>
#include <filesystem>

#include "feedback/feedbackd_feedback.h"
#include "platform/log.h"
#include "platform/silent_feedback.h"

namespace fumblo {
namespace {

// Whether a session bus is there to ask, without letting the bus library
// try to launch one of its own.
bool sessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

}  // namespace

std::unique_ptr<Feedback> makeSystemFeedback(const std::string& program) {
  const Log log(program);
  if (sessionBusKnown()) return std::make_unique<FeedbackdFeedback>(program, log);
  log(LogCategory::feedback, "no session bus, so no feedback service: keys are silent");
  return std::make_unique<SilentFeedback>();
}

}  // namespace fumblo
