#pragma once

#include <memory>
#include <string>

struct DBusMessage;

namespace fumblo {

// A message built once and sent many times.
struct BusMessageUnref {
  void operator()(DBusMessage* message) const;
};
using BusMessage = std::unique_ptr<DBusMessage, BusMessageUnref>;

// A connection of its own to a message bus, on this thread's Qt event loop,
// for messages that ask for no answer. A message leaves on the socket from
// this thread as it is sent: no hand-over to a bus thread, nothing
// marshalled again (a prebuilt message is copied), nothing waited for.
// Connecting, signing in and greeting the bus happen on the event loop too;
// what is sent before they finish goes out after them, in order.
class OneWayBus {
 public:
  // Connects to the bus at `address` (a bus library address). An address
  // that cannot be reached gives a bus that is not connected.
  explicit OneWayBus(const std::string& address);
  ~OneWayBus();
  OneWayBus(const OneWayBus&) = delete;
  OneWayBus& operator=(const OneWayBus&) = delete;

  // False once the bus closed the connection, or if it never opened.
  bool connected() const;
  // Sends a copy of `message`, which should say it wants no reply. A bus
  // that has not read what was sent before, long past a tap's worth, is
  // stalled: the message is dropped rather than kept for later.
  void send(const DBusMessage& message);

 private:
  struct Line;
  std::unique_ptr<Line> line_;
};

}  // namespace fumblo
