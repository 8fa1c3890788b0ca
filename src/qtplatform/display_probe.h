#pragma once

#include <string>

namespace fumblo {

// Whether a display server answers, asked the way Qt's platform plugins ask:
// a Wayland compositor at a WAYLAND_DISPLAY name (empty: "wayland-0"), an X
// server at a DISPLAY name. Each connects once and hangs up at once.
bool waylandDisplayAnswers(const std::string& name);
bool xDisplayAnswers(const std::string& name);

}  // namespace fumblo
