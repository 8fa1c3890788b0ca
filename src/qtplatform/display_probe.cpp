#include "qtplatform/display_probe.h"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace fumblo {

bool waylandDisplayAnswers(const std::string& name) {
  // A name that is not a path lives in XDG_RUNTIME_DIR; without it there is
  // no socket to try (and the library would say so on stderr itself).
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!name.starts_with('/') && (!runtime || !*runtime)) return false;
  wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
  if (!display) return false;
  // A socket that accepts is not yet a compositor: one round trip tells.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_display_disconnect(display);
  return answered;
}

bool xDisplayAnswers(const std::string& name) {
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

}  // namespace fumblo
