#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/keyboard_host.h"
#include "input/keyboard_view_controller.h"
#include "qtplatform/qt_main_queue.h"
#include "wayland/colour_scheme.h"
#include "wayland/input_method_backend.h"
#include "wayland/keys_document.h"
#include "wayland/osk_service.h"
#include "wayland/panel_surface.h"
#include "wayland/report_overlay.h"
#include "wayland/routed_document.h"
#include "wayland/screen_keyboard_setting.h"
#include "wayland/seat_input.h"
#include "wayland/surrounding_text_document.h"
#include "wayland/wayland_display.h"

namespace fumblo {

// The system keyboard of a Wayland phone: types into the focused field
// through the input-method protocol, or as plain keys into programs that
// speak none, on a panel along the bottom of the screen. Works through
// whichever input-method back-end the compositor offers.
class Osk final {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resourceDirs;
    std::optional<bool> dark;  // none: follow the desktop
    bool showAtStart = false;
    // Prints on stderr how long each field activation took to the panel's
    // first frame (for measuring).
    bool trace = false;
  };

  // Throws std::runtime_error naming what the compositor lacks.
  Osk(WaylandDisplay& display, const Options& options);
  // Saves what was learned.
  ~Osk();
  Osk(const Osk&) = delete;
  Osk& operator=(const Osk&) = delete;

  // Shows or hides the panel, as the shell asks.
  void setVisible(bool visible);
  // Whether the panel is on screen (its first frame is with the compositor).
  bool visible() const { return panel_.mapped(); }
  // Called when another input method holds the seat.
  std::function<void()> onUnavailable;

 private:
  // How long a deactivated field's panel waits for the next field's
  // activation before it hides.
  static constexpr double kFocusMoveWait = 0.1;

  void fieldActivated(const FieldState& state);
  void fieldChanged(const FieldState& state);
  void fieldDeactivated();
  void panelAsked();
  void appear();
  void disappear();
  // Applies model changes: the panel's height, repaints, the shell's view.
  void sync();
  // The report screen opened (drawn over the keys) or closed.
  void showReport(ReportCanvas* canvas);
  // The session's switch turned the keyboard on or off.
  void enabledChanged(bool enabled);

  WaylandDisplay& display_;
  QtMainQueue queue_;
  std::unique_ptr<InputMethodBackend> backend_;
  KeyOutbox keys_;
  SurroundingTextDocument fieldDocument_;
  KeysDocument keysDocument_;
  RoutedDocument document_;
  KeyboardHost host_;
  KeyboardViewController& controller_;
  PanelSurface panel_;
  ReportOverlay report_;
  SeatInput input_;
  OskService service_;
  ColourScheme colourScheme_;
  // While the session's switch is off the panel never comes up.
  ScreenKeyboardSetting enabledSetting_;
  bool trace_ = false;
  std::optional<std::chrono::steady_clock::time_point> activatedAt_;
  // A field's deactivation hides the panel only if no field activates right
  // after it (the focus moving to another field of the same window).
  TaskHandle hiding_;
  bool fieldFocused_ = false;
  // The panel was sent down while a field kept the focus, on a compositor
  // that will not activate that field again: the field's next word that is
  // not an answer to the keyboard's own edits (the user tapped it) brings
  // the panel back.
  bool showOnFieldNews_ = false;
};

}  // namespace fumblo
