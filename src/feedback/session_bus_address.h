#pragma once

#include <optional>
#include <string>

namespace fumblo {

// Where the session bus listens, as the bus library finds it: the address
// the session gives (DBUS_SESSION_BUS_ADDRESS), else the socket in the
// user's runtime folder. Nothing when neither is there: no bus of its own
// is ever launched for the keyboard.
std::optional<std::string> sessionBusAddress();

}  // namespace fumblo
