#include "feedback/feedbackd_feedback.h"

#define LIBFEEDBACK_USE_UNSTABLE_API
#include <libfeedback.h>

#include "feedback/feedback_events.h"

namespace fumblo {
namespace {

// Events sent and not yet answered. A service that stops answering (stopped,
// or swamped) gets no more than these; taps go on silent meanwhile.
constexpr int kMostUnanswered = 8;

}  // namespace

struct FeedbackdFeedback::Service {
  Service(const std::string& id, std::ostream& out) : appId(id), log(out) {}

  std::string appId;
  std::ostream& log;
  guint watch = 0;
  bool present = false;
  bool saidSilent = false;
  // The client library is process-wide: only the one who set it up ends it
  // (a program loading the keyboard as a plugin may use it as well).
  bool setUpHere = false;
  int unanswered = 0;

  void appeared() {
    if (!lfb_is_initted()) {
      GError* error = nullptr;
      if (!lfb_init(appId.c_str(), &error)) {
        sayOnce(std::string("the feedback service cannot be reached (") + (error ? error->message : "?") + ")");
        g_clear_error(&error);
        return;
      }
      setUpHere = true;
    }
    present = true;
    if (saidSilent) log << appId << ": the feedback service is back: keys click and vibrate again" << std::endl;
    saidSilent = false;
  }

  void vanished() {
    present = false;
    sayOnce(std::string("no feedback service (") + kServiceName + ") on the session bus");
  }

  void sayOnce(const std::string& why) {
    if (saidSilent) return;
    log << appId << ": " << why << ": keys are silent until it is there" << std::endl;
    saidSilent = true;
  }
};

FeedbackdFeedback::FeedbackdFeedback(const std::string& appId, std::ostream& log)
    : service_(std::make_shared<Service>(appId, log)) {
  // Auto-start: on phones the service is often started by the bus on first use.
  service_->watch = g_bus_watch_name(
      G_BUS_TYPE_SESSION, kServiceName, G_BUS_NAME_WATCHER_FLAGS_AUTO_START,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer self) { static_cast<Service*>(self)->appeared(); },
      [](GDBusConnection*, const gchar*, gpointer self) { static_cast<Service*>(self)->vanished(); },
      service_.get(), nullptr);
}

FeedbackdFeedback::~FeedbackdFeedback() {
  // No watcher callback runs after this returns.
  g_bus_unwatch_name(service_->watch);
  if (service_->setUpHere) lfb_uninit();
}

void FeedbackdFeedback::impact(double intensity) {
  Service& service = *service_;
  if (!service.present || service.unanswered >= kMostUnanswered) return;
  const FeedbackEvent chosen = feedbackEventFor(intensity);
  LfbEvent* event = lfb_event_new(std::string(chosen.name).c_str());
  if (chosen.vibrationOnly) lfb_event_set_feedback_profile(event, "quiet");
  ++service.unanswered;
  // The answer may come after this object is gone: it holds the service weakly.
  lfb_event_trigger_feedback_async(
      event, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<std::weak_ptr<Service>> weak(static_cast<std::weak_ptr<Service>*>(data));
        GError* error = nullptr;
        // A failed event is not retried: the name watcher says when the service goes.
        lfb_event_trigger_feedback_finish(LFB_EVENT(source), result, &error);
        g_clear_error(&error);
        if (const auto service = weak->lock()) --service->unanswered;
      },
      new std::weak_ptr<Service>(service_));
  // The pending call holds the event until it is answered.
  g_object_unref(event);
}

}  // namespace fumblo
