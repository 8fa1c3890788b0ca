#include "feedback/feedbackd_feedback.h"

#include <dbus/dbus.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <map>
#include <optional>
#include <string_view>

#include "feedback/feedback_events.h"
#include "feedback/one_way_bus.h"
#include "feedback/session_bus_address.h"

namespace fumblo {
namespace {

// The service's TriggerFeedback(app id, event, hints, timeout) call for one
// event, asking for no reply (the event's id) and starting nothing: the
// service is started once, at the keyboard's start. Null if it could not
// be built.
BusMessage triggerFeedback(const std::string& appId, const FeedbackEvent& event) {
  BusMessage call(dbus_message_new_method_call(FeedbackdFeedback::kServiceName, "/org/sigxcpu/Feedback",
                                               FeedbackdFeedback::kServiceName, "TriggerFeedback"));
  if (!call) return nullptr;
  dbus_message_set_no_reply(call.get(), true);
  dbus_message_set_auto_start(call.get(), false);
  const std::string name(event.name);
  const char* app = appId.c_str();
  const char* eventName = name.c_str();
  const dbus_int32_t timeout = -1;  // the event's own length
  DBusMessageIter args, hints;
  dbus_message_iter_init_append(call.get(), &args);
  bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &eventName) &&
               dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
  if (!built) return nullptr;
  if (event.vibrationOnly) {
    // Played at most as the quiet profile plays it.
    const char* key = "profile";
    const char* quiet = "quiet";
    DBusMessageIter entry, value;
    built = dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
            dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &value) &&
            dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &quiet) &&
            dbus_message_iter_close_container(&entry, &value) && dbus_message_iter_close_container(&hints, &entry);
  }
  built = built && dbus_message_iter_close_container(&args, &hints) &&
          dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
  if (!built) return nullptr;
  return call;
}

}  // namespace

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
  // The events go out on a connection of their own, written from this
  // thread as a key goes down (Qt's bus connection would hand each to its
  // bus thread and wake it); the service's comings and goings are heard on
  // Qt's. Opened once the service is there, and again if the bus closed it.
  std::optional<std::string> address = sessionBusAddress();
  std::unique_ptr<OneWayBus> line;
  // Each event's call, built once: a tap only sends it.
  std::map<std::string_view, BusMessage> calls;

  const DBusMessage* callFor(const FeedbackEvent& event) {
    auto found = calls.find(event.name);
    if (found == calls.end()) found = calls.emplace(event.name, triggerFeedback(appId, event)).first;
    return found->second.get();
  }

  void appeared() {
    present = true;
    if (address && (!line || !line->connected())) line = std::make_unique<OneWayBus>(*address);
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
  if (!service.present || !service.line) return;
  // Sent without asking for the event's id back: a keyboard never ends its
  // events early, and the answer would wake the keyboard once more per tap.
  // Nothing is held here for a service that stops answering.
  if (!service.line->connected()) {
    service.sayOnce("the session bus closed the keyboard's connection");
    return;
  }
  if (const DBusMessage* call = service.callFor(feedbackEventFor(intensity))) service.line->send(*call);
}

}  // namespace fumblo
