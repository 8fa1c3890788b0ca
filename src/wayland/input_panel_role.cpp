#include "input-method-unstable-v1-client-protocol.h"
#include "wayland/panel_role.h"

namespace fumblo {
namespace {

// An input-panel surface: the compositor shows it at the bottom of the
// output while a field has the focus and leaves room for it. It sends no
// size, so the panel takes the output's width.
class InputPanelRole final : public PanelRole {
 public:
  InputPanelRole(WaylandDisplay& display, wl_surface* surface) : display_(display) {
    panel_ = zwp_input_panel_v1_get_input_panel_surface(display.inputPanel(), surface);
    wl_output* output = display.outputs().empty() ? nullptr : display.outputs().begin()->second->output;
    zwp_input_panel_surface_v1_set_toplevel(panel_, output, ZWP_INPUT_PANEL_SURFACE_V1_POSITION_CENTER_BOTTOM);
  }
  ~InputPanelRole() override { zwp_input_panel_surface_v1_destroy(panel_); }

  void setHeight(int points) override {
    if (configured) configured(display_.widthInPoints(), points);
  }

 private:
  WaylandDisplay& display_;
  zwp_input_panel_surface_v1* panel_ = nullptr;
};

}  // namespace

std::unique_ptr<PanelRole> makeInputPanelRole(WaylandDisplay& display, wl_surface* surface) {
  return std::make_unique<InputPanelRole>(display, surface);
}

}  // namespace fumblo
