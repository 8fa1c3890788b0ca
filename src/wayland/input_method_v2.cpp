/*
 * Ties the keyboard to the focused field through input-method-v2, for compositors that also offer
 * a virtual keyboard and layer shell. Events from the compositor gather in pending_ and
 * pendingActive_, and done compares them with active_ to report at most one of activated, changed
 * or deactivated. The other way, text, preedit and commits pass through the display's
 * FieldRequests, while keys have their own path in VirtualKeyboard. Text and preedit take effect
 * in the field only with the commit() that follows them.
 */
#include <memory>

#include "input-method-unstable-v2-client-protocol.h"
#include "wayland/input_method_backend.h"
#include "wayland/virtual_keyboard.h"

namespace fumblo {
namespace {

// The field's state arrives in parts and counts at each done event; the
// serial of the keyboard's commits is the number of done events so far.
class InputMethodV2 final : public InputMethodBackend {
 public:
  explicit InputMethodV2(WaylandDisplay& display) : requests_(display.fieldRequests()), keyboard_(display) {
    method_ = zwp_input_method_manager_v2_get_input_method(display.inputMethodManager(), display.seat());
    // Static because libwayland keeps the pointer rather than a copy; the handlers must stand in
    // the protocol's event order.
    static const zwp_input_method_v2_listener listener{&InputMethodV2::activate,        &InputMethodV2::deactivate,
                                                       &InputMethodV2::surroundingText, &InputMethodV2::textChangeCause,
                                                       &InputMethodV2::contentType,     &InputMethodV2::done,
                                                       &InputMethodV2::unavailable};
    zwp_input_method_v2_add_listener(method_, &listener, this);
  }
  ~InputMethodV2() override {
    // Edits hold method_ as a bare pointer, so this has to come before the destroy: none may run
    // after it.
    requests_.settle();
    zwp_input_method_v2_destroy(method_);
  }

  void listen(Events events) override { events_ = std::move(events); }
  KeySink& keys() override { return keyboard_; }
  PanelRoleFactory panelRole() const override { return makeLayerShellRole; }
  bool activatesOnTap() const override { return true; }

  // Each edit waits for the events before it (FieldRequests).
  void commitString(const std::string& text) override {
    edit([method = method_, text] { zwp_input_method_v2_commit_string(method, text.c_str()); });
  }
  void setPreedit(const std::string& text) override {
    edit([method = method_, text] {
      // The protocol counts the cursor in bytes: for one Hangul syllable, three bytes in UTF-8,
      // both ends are 3, which puts the cursor behind it.
      const auto end = static_cast<int32_t>(text.size());
      zwp_input_method_v2_set_preedit_string(method, text.c_str(), end, end);
    });
  }
  void commit() override {
    // The serial is taken when commit() is called, not when the request goes out: called after
    // three done events, it carries 3 even if a fourth comes first.
    edit([method = method_, serial = doneCount_] { zwp_input_method_v2_commit(method, serial); });
  }

 private:
  static InputMethodV2& self(void* data) { return *static_cast<InputMethodV2*>(data); }
  void edit(std::function<void()> request) { requests_.send(FieldRequests::Kind::edit, std::move(request)); }
  static void activate(void* data, zwp_input_method_v2*) {
    // A new field: what the old one said no longer holds, and edits meant
    // for it must not reach this one.
    self(data).requests_.focusMoved();
    self(data).pendingActive_ = true;
    self(data).pending_ = {};
    // Makes the next done report activated, even when no done came between the old field's
    // deactivate and this; deactivated is then not called.
    self(data).active_ = false;
  }
  static void deactivate(void* data, zwp_input_method_v2*) {
    self(data).requests_.focusMoved();
    self(data).pendingActive_ = false;
  }
  static void surroundingText(void* data, zwp_input_method_v2*, const char* text, uint32_t cursor, uint32_t anchor) {
    FieldState& pending = self(data).pending_;
    pending.text = text ? text : "";
    pending.cursor = cursor;
    pending.anchor = anchor;
  }
  static void textChangeCause(void*, zwp_input_method_v2*, uint32_t) {}
  static void contentType(void* data, zwp_input_method_v2*, uint32_t hint, uint32_t purpose) {
    self(data).pending_.hint = hint;
    self(data).pending_.purpose = purpose;
  }
  static void done(void* data, zwp_input_method_v2*) {
    InputMethodV2& s = self(data);
    // Counts while no field is active too, since the compositor compares serials with all the done
    // events it sent.
    ++s.doneCount_;
    if (s.pendingActive_ && !s.active_) {
      s.active_ = true;
      if (s.events_.activated) s.events_.activated(s.pending_);
    } else if (s.pendingActive_) {
      // pending_ is not cleared after a done, so a part not sent again keeps its last value.
      if (s.events_.changed) s.events_.changed(s.pending_);
    } else if (s.active_) {
      s.active_ = false;
      if (s.events_.deactivated) s.events_.deactivated();
    }
  }
  static void unavailable(void* data, zwp_input_method_v2*) {
    if (self(data).events_.unavailable) self(data).events_.unavailable();
  }

  FieldRequests& requests_;
  VirtualKeyboard keyboard_;
  zwp_input_method_v2* method_ = nullptr;
  Events events_;
  uint32_t doneCount_ = 0;
  FieldState pending_;
  bool pendingActive_ = false;
  bool active_ = false;
};

}  // namespace

std::unique_ptr<InputMethodBackend> makeInputMethodV2(WaylandDisplay& display) {
  if (!display.inputMethodManager() || !display.virtualKeyboards() || !display.layerShell() || !display.seat()) {
    return nullptr;
  }
  return std::make_unique<InputMethodV2>(display);
}

}  // namespace fumblo
