#include "wayland/layer_shell_protocol.h"
#include "wayland/panel_role.h"

namespace fumblo {
namespace {

// The namespace by which phoc knows the on-screen keyboard: while a shell
// surface on the top or overlay layer has a field with the focus (Phosh's
// lock screen and its overview's search), phoc raises the surface of that
// name above it; under any other name the keyboard stays beneath them,
// unseen, and its taps reach what is drawn there.
constexpr const char* kKeyboardNamespace = "osk";

// A layer-shell surface the full width of the output, anchored to the
// bottom, that keeps programs above it (its exclusive zone). On the top
// layer it sits above the shell's home bar in the ordinary app view.
class LayerShellRole final : public PanelRole {
 public:
  LayerShellRole(WaylandDisplay& display, wl_surface* surface) : surface_(surface) {
    layer_ = zwlr_layer_shell_v1_get_layer_surface(display.layerShell(), surface, nullptr,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_TOP, kKeyboardNamespace);
    static const zwlr_layer_surface_v1_listener listener{&LayerShellRole::configure, &LayerShellRole::close};
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // A keyboard never takes the keys from the program it types into.
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 0);
  }
  ~LayerShellRole() override { zwlr_layer_surface_v1_destroy(layer_); }

  void setHeight(int points) override {
    height_ = points;
    zwlr_layer_surface_v1_set_size(layer_, 0, static_cast<uint32_t>(points));
    // Programs shrink above the keyboard instead of hiding behind it.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, points);
    wl_surface_commit(surface_);
  }

 private:
  static void configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    auto& self = *static_cast<LayerShellRole*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (self.configured) self.configured(static_cast<int>(width), height > 0 ? static_cast<int>(height) : self.height_);
  }
  static void close(void* data, zwlr_layer_surface_v1*) {
    auto& self = *static_cast<LayerShellRole*>(data);
    if (self.closed) self.closed();
  }

  wl_surface* surface_;
  zwlr_layer_surface_v1* layer_ = nullptr;
  int height_ = 0;
};

}  // namespace

std::unique_ptr<PanelRole> makeLayerShellRole(WaylandDisplay& display, wl_surface* surface) {
  return std::make_unique<LayerShellRole>(display, surface);
}

}  // namespace fumblo
