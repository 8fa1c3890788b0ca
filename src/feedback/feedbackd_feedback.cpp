#include "feedback/feedbackd_feedback.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <map>
#include <string_view>

#include "feedback/feedback_events.h"

namespace fumblo {

struct FeedbackdFeedback::Service {
  Service(const std::string& id, Log said) : appId(id), log(std::move(said)) {}

  std::string appId;
  Log log;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Signals connected to these die with them.
  std::unique_ptr<QDBusServiceWatcher> watcher;
  std::unique_ptr<QDBusPendingCallWatcher> starting;
  bool present = false;
  bool saidSilent = false;
  // Each event's call, made once: a tap only sends it.
  std::map<std::string_view, QDBusMessage> calls;

  const QDBusMessage& callFor(const FeedbackEvent& event) {
    auto found = calls.find(event.name);
    if (found != calls.end()) return found->second;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kServiceName, "/org/sigxcpu/Feedback", kServiceName, "TriggerFeedback");
    call.setAutoStartService(false);
    QVariantMap hints;
    if (event.vibrationOnly) hints.insert("profile", QString("quiet"));
    call << QString::fromStdString(appId)
         << QString::fromUtf8(event.name.data(), static_cast<qsizetype>(event.name.size())) << hints << -1;
    return calls.emplace(event.name, std::move(call)).first->second;
  }

  void appeared() {
    present = true;
    if (saidSilent) log(LogCategory::feedback, "the feedback service is back: keys click and vibrate again");
    saidSilent = false;
  }

  void vanished() {
    present = false;
    sayOnce(std::string("no feedback service (") + kServiceName + ") on the session bus");
  }

  void sayOnce(const std::string& why) {
    if (saidSilent) return;
    log(LogCategory::feedback, why, ": keys are silent until it is there");
    saidSilent = true;
  }
};

FeedbackdFeedback::FeedbackdFeedback(const std::string& appId, Log log)
    : service_(std::make_unique<Service>(appId, std::move(log))) {
  Service& service = *service_;
  if (!service.bus.isConnected()) {
    service.sayOnce("no session bus, so no feedback service");
    return;
  }
  service.watcher = std::make_unique<QDBusServiceWatcher>(QString(kServiceName), service.bus,
                                                          QDBusServiceWatcher::WatchForOwnerChange);
  QObject::connect(service.watcher.get(), &QDBusServiceWatcher::serviceRegistered, service.watcher.get(),
                   [&service] { service.appeared(); });
  QObject::connect(service.watcher.get(), &QDBusServiceWatcher::serviceUnregistered, service.watcher.get(),
                   [&service] { service.vanished(); });
  // Phones often start the service on first use: ask the bus to, and learn
  // from the answer whether it runs.
  QDBusMessage start = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "StartServiceByName");
  start << QString(kServiceName) << 0u;
  service.starting = std::make_unique<QDBusPendingCallWatcher>(service.bus.asyncCall(start));
  QObject::connect(service.starting.get(), &QDBusPendingCallWatcher::finished, service.starting.get(),
                   [&service](QDBusPendingCallWatcher* call) {
                     if (call->isError()) {
                       service.vanished();
                     } else {
                       service.appeared();
                     }
                   });
}

FeedbackdFeedback::~FeedbackdFeedback() = default;

void FeedbackdFeedback::impact(double intensity) {
  Service& service = *service_;
  if (!service.present) return;
  // Sent without asking for the event's id back: a keyboard never ends its
  // events early, and the answer would wake the keyboard once more per tap.
  // Nothing is held here for a service that stops answering.
  service.bus.send(service.callFor(feedbackEventFor(intensity)));
}

}  // namespace fumblo
