/*
 * Two endpoints on the session bus. OskService lets the shell show, hide and query the keyboard,
 * handing each request to the callbacks it was built with, and announces changes of visibility.
 * SessionClient registers with the GNOME session manager, then answers its end-of-session signals
 * and runs the stop callback when told to go.
 */
#include "wayland/osk_service.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/log.h"

namespace fumblo {
namespace {

const Log kLog("fumblo-osk");

}  // namespace

OskService::OskService(std::function<void(bool)> setVisible, std::function<bool()> visible)
    : setVisible_(std::move(setVisible)), visible_(std::move(visible)) {}

bool OskService::publish() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    kLog(LogCategory::session, "no session bus: the shell cannot show or hide the keyboard");
    return false;
  }
  // The object is registered before the name is claimed, so whoever sees the name appear finds the
  // object already there.
  if (!bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
    return false;
  }
  if (!bus.registerService(kName)) {
    kLog(LogCategory::session, "another keyboard holds ", kName, " on the session bus");
    return false;
  }
  return true;
}

void OskService::SetVisible(bool visible) { setVisible_(visible); }

bool OskService::GetVisible() const { return visible_(); }

void OskService::visibilityChanged() {
  const bool now = visible_();
  // Callers report each show, hide and close without comparing. Hiding a panel whose first frame
  // was never shown leaves the value false, and no signal goes out.
  if (now == lastSaid_) return;
  lastSaid_ = now;
  // Qt does not send this signal for exported properties by itself. Its arguments are the
  // interface, which here has the same name as the service, the changed values, and the names of
  // properties changed without a value.
  QDBusMessage signal = QDBusMessage::createSignal(kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
  signal << QString(kName) << QVariantMap{{"Visible", now}} << QStringList{};
  QDBusConnection::sessionBus().send(signal);
}

namespace {
constexpr const char* kManager = "org.gnome.SessionManager";
constexpr const char* kManagerPath = "/org/gnome/SessionManager";
constexpr const char* kClientInterface = "org.gnome.SessionManager.ClientPrivate";
}  // namespace

SessionClient::SessionClient(const QString& appId, std::function<void()> stop)
    : appId_(appId), stop_(std::move(stop)) {}

void SessionClient::registerClient() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Asked without a question first whether a manager runs, which would hold
  // the start-up for a round trip: where none does, the bus answers with an
  // error, and starts nothing for the name.
  QDBusMessage call = QDBusMessage::createMethodCall(kManager, kManagerPath, kManager, "RegisterClient");
  call.setAutoStartService(false);
  call << appId_ << qEnvironmentVariable("DESKTOP_AUTOSTART_ID");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *done;
    // Without a manager path_ stays empty and no signal is connected, so the slots below are not
    // called from the bus.
    if (reply.isError()) return;
    path_ = reply.value().path();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The manager signals each client on the object path it returned, so these connections must
    // wait for the reply. SLOT() matches by text: renaming a slot or changing its uint breaks the
    // connection only at run time.
    bus.connect(kManager, path_, kClientInterface, "QueryEndSession", this, SLOT(queryEndSession(uint)));
    bus.connect(kManager, path_, kClientInterface, "EndSession", this, SLOT(endSession(uint)));
    bus.connect(kManager, path_, kClientInterface, "Stop", this, SLOT(stopRequested()));
  });
}

void SessionClient::respond() {
  QDBusMessage call = QDBusMessage::createMethodCall(kManager, path_, kClientInterface, "EndSessionResponse");
  // True agrees to the end of the session; the string is the place for a reason when refusing.
  call << true << QString();
  QDBusConnection::sessionBus().asyncCall(call);
}

void SessionClient::queryEndSession(uint) { respond(); }

void SessionClient::endSession(uint) {
  // Answered before stop_ runs, since that may end the program.
  respond();
  if (stop_) stop_();
}

void SessionClient::stopRequested() {
  if (stop_) stop_();
}

}  // namespace fumblo
