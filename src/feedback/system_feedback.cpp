#include "feedback/system_feedback.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/silent_feedback.h"

#ifdef FUMBLO_HAS_FEEDBACKD
#include "feedback/feedbackd_feedback.h"
#endif

namespace fumblo {
namespace {

#ifdef FUMBLO_HAS_FEEDBACKD
// Whether a session bus is there to ask, without letting the bus library
// launch one of its own.
bool sessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}
#endif

}  // namespace

std::unique_ptr<Feedback> makeSystemFeedback(const std::string& program) {
#ifdef FUMBLO_HAS_FEEDBACKD
  if (sessionBusKnown()) return std::make_unique<FeedbackdFeedback>(program, std::cerr);
  std::cerr << program << ": no session bus, so no feedback service: keys are silent\n";
#else
  (void)program;
#endif
  return std::make_unique<SilentFeedback>();
}

}  // namespace fumblo
