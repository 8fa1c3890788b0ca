/*
 * Asks KWin over the session bus whether its virtual keyboard is active and, if so, sets that
 * property to false and then to true. The question is asynchronous: reclaimKwinField returns
 * before the answer, and the rest runs in the watcher's callback, which needs a running event
 * loop.
 */
#include "wayland/kwin_virtual_keyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace fumblo {
namespace {

constexpr const char* kService = "org.kde.KWin";
constexpr const char* kPath = "/VirtualKeyboard";
constexpr const char* kInterface = "org.kde.kwin.VirtualKeyboard";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

QDBusMessage setActive(bool active) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kProperties, "Set");
  // Properties.Set takes its value as a D-Bus variant, so the bool is wrapped in QDBusVariant
  // instead of going out as a plain boolean.
  call << QString(kInterface) << QString("active") << QVariant::fromValue(QDBusVariant(active));
  return call;
}

}  // namespace

void reclaimKwinField() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, "Get");
  get << QString(kInterface) << QString("active");
  // Asked, never started: a keyboard must not bring up a window manager.
  get.setAutoStartService(false);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [bus](QDBusPendingCallWatcher* call) mutable {
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // Without KWin the reply is an error and ends here; a keyboard that is off stays off.
    if (reply.isError() || !reply.value().variant().toBool()) return;
    // In order on the one connection: KWin turns it off, then on.
    bus.call(setActive(false), QDBus::NoBlock);
    bus.call(setActive(true), QDBus::NoBlock);
  });
}

}  // namespace fumblo
