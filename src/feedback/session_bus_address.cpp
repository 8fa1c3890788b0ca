#include "feedback/session_bus_address.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fumblo {

std::optional<std::string> sessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return std::string(address);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
  std::error_code ignored;
  if (!std::filesystem::exists(socket, ignored)) return std::nullopt;
  // The path goes into the address escaped, as any path may hold a ',' or '='.
  const std::unique_ptr<char, decltype(&dbus_free)> escaped(dbus_address_escape_value(socket.c_str()), &dbus_free);
  if (!escaped) return std::nullopt;
  return std::string("unix:path=") + escaped.get();
}

}  // namespace fumblo
