#include "feedback/feedbackd_feedback.h"

#include <gio/gio.h>

#include "feedback/feedback_events.h"

namespace fumblo {

struct FeedbackdFeedback::Service {
  Service(const std::string& id, std::ostream& out) : appId(id), log(out) {}

  std::string appId;
  std::ostream& log;
  guint watch = 0;
  // The session bus while the service is on it; null while it is not.
  GDBusConnection* bus = nullptr;
  bool saidSilent = false;

  void appeared(GDBusConnection* connection) {
    g_set_object(&bus, connection);
    if (saidSilent) log << appId << ": the feedback service is back: keys click and vibrate again" << std::endl;
    saidSilent = false;
  }

  void vanished() {
    g_clear_object(&bus);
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
      [](GDBusConnection* bus, const gchar*, const gchar*, gpointer self) { static_cast<Service*>(self)->appeared(bus); },
      [](GDBusConnection*, const gchar*, gpointer self) { static_cast<Service*>(self)->vanished(); },
      service_.get(), nullptr);
}

FeedbackdFeedback::~FeedbackdFeedback() {
  // No watcher callback runs after this returns.
  g_bus_unwatch_name(service_->watch);
  g_clear_object(&service_->bus);
}

void FeedbackdFeedback::impact(double intensity) {
  Service& service = *service_;
  if (!service.bus) return;
  const FeedbackEvent chosen = feedbackEventFor(intensity);
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
  if (chosen.vibrationOnly) g_variant_builder_add(&hints, "{sv}", "profile", g_variant_new_string("quiet"));
  // Sent without asking for the event's id back (no callback): a keyboard
  // never ends its events early, and the answer would wake this thread once
  // more per tap. Nothing is held here for a service that stops answering.
  g_dbus_connection_call(service.bus, kServiceName, "/org/sigxcpu/Feedback", kServiceName, "TriggerFeedback",
                         g_variant_new("(ssa{sv}i)", service.appId.c_str(), std::string(chosen.name).c_str(),
                                       &hints, -1),
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

}  // namespace fumblo
