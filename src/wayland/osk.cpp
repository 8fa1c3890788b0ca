/*
 * Assembles the on-screen keyboard of a Wayland session and connects its parts through callbacks.
 * The back-end reports a field gaining focus, changing or losing focus; the handlers point
 * document_ at the field or at plain keys and bring the panel up or down. Touches and queue tasks
 * change the controller's model, and sync() carries those changes to the panel. Two flags,
 * fieldFocused_ and showOnFieldNews_, decide whether a panel that was sent down may come back by
 * itself.
 */
#include "wayland/osk.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/log.h"
#include "wayland/content_purpose.h"
#include "wayland/kwin_virtual_keyboard.h"

namespace fumblo {
namespace {

const Log kLog("fumblo-osk");

// input-method-v2 where the compositor offers it, else input-method-v1.
std::unique_ptr<InputMethodBackend> chooseBackend(WaylandDisplay& display) {
  // PanelSurface creates its surface from the one and its buffers from the other, so without both
  // there is no panel, whatever input method is offered.
  if (!display.compositor() || !display.shm())
    throw std::runtime_error("the compositor offers no wl_compositor or wl_shm");
  if (auto v2 = makeInputMethodV2(display)) return v2;
  if (auto v1 = makeInputMethodV1(display)) return v1;
  throw std::runtime_error(
      "the compositor offers no input method to this program: it needs zwp_input_method_manager_v2 with "
      "zwp_virtual_keyboard_manager_v1 and zwlr_layer_shell_v1 (Phosh, Sway), or zwp_input_method_v1 with "
      "zwp_input_panel_v1, which KWin gives only the keyboard it starts itself (choose Fumblo in its "
      "virtual keyboard settings)");
}

}  // namespace

// Members are built in the order the header declares them, and the references between them depend
// on it: keys_ takes from backend_, both documents take keys_, document_ starts on keysDocument_,
// and panel_ needs the view of the controller that host_ owns. Keep that order when adding a
// member.
Osk::Osk(WaylandDisplay& display, const Options& options)
    : display_(display),
      backend_(chooseBackend(display)),
      keys_(backend_->keys(), queue_),
      fieldDocument_(*backend_, keys_, queue_),
      keysDocument_(keys_, queue_),
      document_(keysDocument_),
      host_({.dataDir = options.dataDir,
             .resourceDirs = options.resourceDirs,
             .program = "fumblo-osk",
             .feedbackAfterFrames = true},
            queue_, document_),
      controller_(host_.controller()),
      panel_(display, queue_, controller_.view(), host_.resources(), backend_->panelRole()),
      input_(display, controller_.view(), [this] { return panel_.surface(); }),
      service_([this](bool on) { setVisible(on); }, [this] { return visible(); }),
      colourScheme_([this](bool dark) {
        controller_.view().setAppearance(dark ? Appearance::dark : Appearance::light);
        sync();
      }),
      enabledSetting_(std::getenv("XDG_CURRENT_DESKTOP"), [this](bool enabled) { enabledChanged(enabled); }) {
  trace_ = options.trace;
  if (trace_) {
    fieldDocument_.onTrace = [start = std::chrono::steady_clock::now()](const std::string& what) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      kLog(LogCategory::field, ms.count(), " ms: ", what);
    };
  }
  // Model changes reach the screen through sync(), so it has to follow queue tasks as well as
  // touches.
  queue_.afterTask = [this] { sync(); };
  input_.afterTouches = [this] { sync(); };
  input_.diverted = [this] { return report_.isOpen(); };
  // The report works in pixels while touches come in points: at scale 2 a touch at (100, 50) is
  // passed on as (200, 100).
  input_.divert = [this](TouchPhase phase, const Touch& touch) {
    report_.touch(phase, touch.id, QPointF(touch.at.x, touch.at.y) * panel_.scale());
  };
  document_.onNextInputMode = [this] { setVisible(false); };
  // The panel has already destroyed its surface when this runs, so disappear() would return early;
  // the host and the shell are told here instead.
  panel_.onClosed = [this] {
    host_.disappear();
    service_.visibilityChanged();
  };
  panel_.onFrameSent = [this] {
    // Set only while tracing, for a field that found the panel off screen. Clearing it keeps later
    // frames from being measured against the same activation.
    if (activatedAt_) {
      const auto took = std::chrono::steady_clock::now() - *activatedAt_;
      kLog(LogCategory::timing, "first frame ", std::chrono::duration<double, std::milli>(took).count(),
           " ms after the field's activation");
      activatedAt_.reset();
    }
  };
  // visible() turns true only with the first frame shown, so the shell is told here and not in
  // appear().
  panel_.onShown = [this] { service_.visibilityChanged(); };
  panel_.onResized = [this] {
    controller_.viewWillLayoutSubviews();
    report_.resize(panel_.sizeInPoints() * panel_.scale());
  };
  host_.setReportSurface(
      {[this] {
         return ReportLook{static_cast<double>(panel_.scale()), controller_.view().appearance() == Appearance::dark};
       },
       [this] { sync(); }, [this] { panel_.repaintAll(); }, [this](ReportCanvas* canvas) { showReport(canvas); }});
  display_.onOutputsChanged = [this] {
    panel_.rescale();
    // A turned screen gets a keyboard of the height that fits it.
    controller_.setScreenHeight(display_.heightInPoints());
    sync();
  };
  controller_.setScreenHeight(display_.heightInPoints());

  if (options.dark) {
    controller_.view().setAppearance(*options.dark ? Appearance::dark : Appearance::light);
  } else {
    colourScheme_.follow();
  }
  controller_.viewDidLoad();
  controller_.viewWillLayoutSubviews();
  if (!options.showAtStart) panel_.prepare(static_cast<int>(controller_.keyboardHeight()));
  keys_.prepare();

  // Listening starts after the view is laid out and the documents are in place, because
  // fieldActivated() uses all of them.
  backend_->listen({[this](const FieldState& state) { fieldActivated(state); },
                    [this](const FieldState& state) { fieldChanged(state); }, [this] { fieldDeactivated(); },
                    [this] {
                      if (onUnavailable) onUnavailable();
                    },
                    [this] { panelAsked(); }});
  service_.publish();
  reclaimKwinField();
  if (options.showAtStart) {
    setVisible(true);
    // The compositor places the panel while its fonts and pictures are made.
    display_.flush();
    panel_.prepare(static_cast<int>(controller_.keyboardHeight()));
  }
}

Osk::~Osk() {
  // queue_ is declared before host_ and panel_ and so outlives them; without its hook a late task
  // cannot call sync() on members already destroyed.
  queue_.afterTask = nullptr;
  host_.disappear();
}

void Osk::setVisible(bool visible) {
  if (visible) {
    appear();
  } else {
    disappear();
  }
}

// Clears the flag even when nothing is shown. With the session's switch off this returns before
// the host is told, so neither a field nor the shell can bring the panel up.
void Osk::appear() {
  showOnFieldNews_ = false;
  if (panel_.shown() || !enabledSetting_.enabled()) return;
  host_.appear(true);
  panel_.show(static_cast<int>(controller_.keyboardHeight()));
  sync();
}

void Osk::disappear() {
  // Set before the check below, so a panel that is already down can also come back on a tap. A
  // back-end that activates the field again on a tap needs no flag, and fieldDeactivated() clears
  // fieldFocused_ first, so a lost focus leaves this false.
  showOnFieldNews_ = fieldFocused_ && !backend_->activatesOnTap();
  if (!panel_.shown()) return;
  host_.disappear();
  panel_.hide();
  service_.visibilityChanged();
}

void Osk::showReport(ReportCanvas* canvas) {
  if (!canvas) {
    report_.detach();
    panel_.setOverlay({});
    return;
  }
  // setOverlay() asks for a repaint, so the canvas is attached and sized before it.
  report_.attach(*canvas);
  report_.resize(panel_.sizeInPoints() * panel_.scale());
  panel_.setOverlay([this](QPainter& painter, const QRect& pixels) { report_.paint(painter, pixels); });
}

void Osk::enabledChanged(bool enabled) {
  if (trace_) kLog(LogCategory::session, "the on-screen keyboard was turned ", enabled ? "on" : "off");
  if (!enabled) {
    disappear();
  } else if (fieldFocused_) {
    appear();  // turned on in a field: the keyboard for it
  }
  sync();
}

void Osk::sync() {
  host_.syncReport(panel_.shown());
  // Costs nothing while the height is unchanged, as show() then returns at once. The check
  // matters: on a hidden panel show() would create a surface.
  if (panel_.shown()) panel_.show(static_cast<int>(controller_.keyboardHeight()));
  panel_.sync();
  // A key-down's click and vibration go once its frame is out (or waits
  // for the compositor's turn): the frame goes to the screen first.
  host_.releaseFeedback();
}

void Osk::fieldActivated(const FieldState& state) {
  // The focus moved within the wait: if the next field activates 40 ms after the last one left,
  // the 100 ms hide is dropped and the panel stays up.
  hiding_.cancel();
  if (trace_) {
    kLog(LogCategory::focus, "a field has the focus (content hint ", state.hint, ", purpose ", state.purpose,
         state.text ? ", tells its text" : "", ")");
  }
  if (trace_ && !panel_.mapped()) activatedAt_ = std::chrono::steady_clock::now();
  fieldFocused_ = true;
  controller_.setFieldPurpose(purposeOf(state.purpose));
  keysDocument_.leave();
  fieldDocument_.reset(state);
  document_.route(fieldDocument_);
  if (panel_.shown()) {
    controller_.fieldDidChange();
  } else {
    setVisible(true);
  }
  sync();
}

void Osk::fieldChanged(const FieldState& state) {
  // Read before fieldSaid() takes in the new state, which may be the very answer being waited for.
  // With no answer due, any news counts as a tap; with one due, only a change that fieldSaid()
  // credits to the field does.
  const bool owedNothing = !fieldDocument_.awaitsAnswer();
  const bool changedItself = fieldDocument_.fieldSaid(state);
  if (showOnFieldNews_ && (owedNothing || changedItself)) {
    if (trace_) kLog(LogCategory::focus, "the field was tapped while the panel was down");
    appear();
  }
  controller_.textDidChange();
  sync();
}

void Osk::panelAsked() {
  // A field that never tells what it holds after an edit (a terminal) still
  // asks for the panel when it is tapped.
  if (!showOnFieldNews_) return;
  if (trace_) kLog(LogCategory::focus, "the field asked for the panel while it was down");
  appear();
  sync();
}

void Osk::fieldDeactivated() {
  if (trace_) kLog(LogCategory::focus, "the field lost the focus");
  fieldFocused_ = false;
  showOnFieldNews_ = false;
  // What was meant for the field goes nowhere else, not even to the next one.
  fieldDocument_.leave();
  // Runs while document_ still points at the document just left, so anything the controller types
  // in response cannot reach a program as plain keys. Routing to keysDocument_ comes after it.
  controller_.fieldDidChange();
  document_.route(keysDocument_);
  hiding_ = queue_.after(kFocusMoveWait, [this] {
    setVisible(false);
    sync();
  });
}

}  // namespace fumblo
