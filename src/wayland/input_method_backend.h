#pragma once

#include <functional>
#include <memory>

#include "wayland/surrounding_text_document.h"
#include "wayland/key_outbox.h"
#include "wayland/panel_role.h"

namespace fumblo {

// How the keyboard meets the focused field on one compositor: which field
// is active and what it says, the requests that edit it, where keys go and
// what role the panel takes. The keyboard itself is the same on all.
class InputMethodBackend : public InputMethodChannel {
 public:
  struct Events {
    std::function<void(const FieldState&)> activated;  // a field took the focus
    std::function<void(const FieldState&)> changed;    // the field told its state
    std::function<void()> deactivated;                 // no field has the focus
    std::function<void()> unavailable;                 // another input method holds the seat
    // The field asked for the panel again while it kept the focus (a tap on
    // it), where the compositor says so (KWin).
    std::function<void()> panelAsked;
  };

  virtual void listen(Events events) = 0;
  // Where keys go: BackSpace, Return and arrows, and all typing where no
  // field speaks the protocol.
  virtual KeySink& keys() = 0;
  virtual PanelRoleFactory panelRole() const = 0;
  // Whether the compositor activates the field again when the user taps it
  // while the panel is hidden. Where it does not, the tap shows only in
  // what the field says next.
  virtual bool activatesOnTap() const = 0;
};

// input-method-v2 with a virtual keyboard and the layer shell (Phosh,
// wlroots); none when the compositor lacks them.
std::unique_ptr<InputMethodBackend> makeInputMethodV2(WaylandDisplay& display);
// input-method-v1 with an input panel (KWin); none when the compositor lacks them.
std::unique_ptr<InputMethodBackend> makeInputMethodV1(WaylandDisplay& display);

}  // namespace fumblo
