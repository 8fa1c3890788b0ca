#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>

#include "wayland/wayland_display.h"

namespace fumblo {

// What makes a surface the keyboard panel on a compositor: a layer-shell
// surface along the bottom (wlroots, Phosh) or an input-panel surface the
// compositor places itself (KWin).
class PanelRole {
 public:
  virtual ~PanelRole() = default;
  // Asks for the panel's height in points; configured follows, with the
  // size to draw at.
  virtual void setHeight(int points) = 0;

  std::function<void(int width, int height)> configured;  // points
  std::function<void()> closed;                           // the compositor took it away
};

using PanelRoleFactory = std::function<std::unique_ptr<PanelRole>(WaylandDisplay&, wl_surface*)>;

std::unique_ptr<PanelRole> makeLayerShellRole(WaylandDisplay& display, wl_surface* surface);
std::unique_ptr<PanelRole> makeInputPanelRole(WaylandDisplay& display, wl_surface* surface);

}  // namespace fumblo
