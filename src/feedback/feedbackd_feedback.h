#pragma once

#include <memory>
#include <string>

#include "platform/feedback.h"
#include "platform/log.h"

namespace fumblo {

// Plays key feedback through the phone's feedback service (feedbackd) on the
// session bus (`feedback_events.h` says which event each impact is). Fire
// and forget: a tap sends its event and asks for no answer. The keyboard
// speaks the service's interface itself rather than through the service's
// GLib client library: that library waits for each event's id and listens
// to every "feedback ended" signal on the bus, which woke the keyboard twice
// more per tap, and GIO cost the phone keyboard 2 MB. The name is watched
// with Qt's D-Bus module (which Qt GUI loads anyway); the events, built once
// each, are written by the bus library (libdbus, which Qt's module loads)
// on a connection of their own from the thread that plays them, since Qt's
// module hands every message to its bus thread and wakes it. While the
// service is absent the keys are silent, and feedback returns when it comes
// back; each change is said once on `log`. Needs a Qt event loop on this
// thread.
class FeedbackdFeedback final : public Feedback {
 public:
  static constexpr const char* kServiceName = "org.sigxcpu.Feedback";

  // `appId` names the keyboard to the service.
  FeedbackdFeedback(const std::string& appId, Log log);
  ~FeedbackdFeedback() override;
  FeedbackdFeedback(const FeedbackdFeedback&) = delete;
  FeedbackdFeedback& operator=(const FeedbackdFeedback&) = delete;

  // The key-down's event carries the click as its sound, so the profile
  // that silences the vibration silences the click too.
  void playInputClick() override {}
  void impact(double intensity) override;
  // The service keeps its devices ready; there is nothing to warm up.
  void prepare() override {}

 private:
  struct Service;
  std::unique_ptr<Service> service_;
};

}  // namespace fumblo
