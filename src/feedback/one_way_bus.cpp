#include "feedback/one_way_bus.h"

#include <dbus/dbus.h>

#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <vector>

namespace fumblo {
namespace {

// What may wait unwritten before the bus counts as stalled: a few hundred
// small messages, far more than typing ever has on the way at once.
constexpr long kMostWaiting = 64 * 1024;

}  // namespace

void BusMessageUnref::operator()(DBusMessage* message) const { dbus_message_unref(message); }

// The connection and the socket notifiers that drive it. The bus library
// says which directions of the socket it waits for (its watches); each
// becomes a notifier on this thread's event loop.
struct OneWayBus::Line {
  struct Notifier {
    DBusWatch* watch;
    unsigned int direction;  // DBUS_WATCH_READABLE or DBUS_WATCH_WRITABLE
    std::unique_ptr<QSocketNotifier> notifier;
  };

  explicit Line(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection: its socket is this object's alone, read and
    // written on this thread only.
    connection = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (!connection) return;
    dbus_connection_set_exit_on_disconnect(connection, false);
    if (!dbus_connection_set_watch_functions(connection, &Line::added, &Line::removed, &Line::toggled, this, nullptr)) {
      close();
      return;
    }
    // The bus takes no other message before this greeting; its answer (the
    // connection's name) is read and let go.
    const BusMessage hello(
        dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
    if (!hello || !dbus_connection_send(connection, hello.get(), nullptr)) close();
  }

  ~Line() { close(); }

  void close() {
    if (!connection) return;
    closing = true;
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    connection = nullptr;
    notifiers.clear();
  }

  static dbus_bool_t added(DBusWatch* watch, void* data) {
    auto& line = *static_cast<Line*>(data);
    const int fd = dbus_watch_get_unix_fd(watch);
    const unsigned int flags = dbus_watch_get_flags(watch);
    for (const unsigned int direction : {DBUS_WATCH_READABLE, DBUS_WATCH_WRITABLE}) {
      if (!(flags & direction)) continue;
      auto notifier = std::make_unique<QSocketNotifier>(
          fd, direction == DBUS_WATCH_READABLE ? QSocketNotifier::Read : QSocketNotifier::Write);
      notifier->setParent(&line.owner);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, &line.owner,
                       [&line, watch, direction] { line.handle(watch, direction); });
      notifier->setEnabled(dbus_watch_get_enabled(watch));
      line.notifiers.push_back({watch, direction, std::move(notifier)});
    }
    return true;
  }

  static void removed(DBusWatch* watch, void* data) {
    auto& line = *static_cast<Line*>(data);
    auto gone = std::stable_partition(line.notifiers.begin(), line.notifiers.end(),
                                      [watch](const Notifier& n) { return n.watch != watch; });
    for (auto it = gone; it != line.notifiers.end(); ++it) {
      it->notifier->setEnabled(false);
      // One removed from inside its own signal goes once that returns.
      if (line.handling > 0 && !line.closing) it->notifier.release()->deleteLater();
    }
    line.notifiers.erase(gone, line.notifiers.end());
  }

  static void toggled(DBusWatch* watch, void* data) {
    auto& line = *static_cast<Line*>(data);
    if (!line.sending) line.follow(watch);
  }

  void follow(DBusWatch* watch) {
    const bool enabled = dbus_watch_get_enabled(watch);
    for (Notifier& n : notifiers) {
      if (n.watch == watch) n.notifier->setEnabled(enabled);
    }
  }

  void followAll() {
    for (Notifier& n : notifiers) n.notifier->setEnabled(dbus_watch_get_enabled(n.watch));
  }

  void handle(DBusWatch* watch, unsigned int direction) {
    if (!connection) return;
    ++handling;
    dbus_connection_ref(connection);
    dbus_watch_handle(watch, direction);
    // What came in (the greeting's answer, the bus's word of the name it
    // gave) is let go: nothing here waits for a message.
    while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    dbus_connection_unref(connection);
    --handling;
  }

  DBusConnection* connection = nullptr;
  // Parent of the notifiers: one retired inside its own signal is still
  // deleted with the line.
  QObject owner;
  std::vector<Notifier> notifiers;
  // A send that writes at once turns the writing watch on and off again;
  // the notifiers follow only what is left once it returns.
  bool sending = false;
  bool closing = false;
  int handling = 0;
};

OneWayBus::OneWayBus(const std::string& address) : line_(std::make_unique<Line>(address)) {}

OneWayBus::~OneWayBus() = default;

bool OneWayBus::connected() const { return line_->connection && dbus_connection_get_is_connected(line_->connection); }

void OneWayBus::send(const DBusMessage& message) {
  Line& line = *line_;
  if (!connected() || dbus_connection_get_outgoing_size(line.connection) > kMostWaiting) return;
  const BusMessage copy(dbus_message_copy(&message));
  if (!copy) return;
  line.sending = true;
  dbus_connection_send(line.connection, copy.get(), nullptr);
  line.sending = false;
  line.followAll();
}

}  // namespace fumblo
