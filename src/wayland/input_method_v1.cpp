#include <QTimer>
#include <chrono>
#include <memory>
#include <utility>

#include "input-method-unstable-v1-client-protocol.h"
#include "wayland/input_method_backend.h"

namespace fumblo {
namespace {

// The input method a compositor starts itself (KWin): each field that takes
// the focus comes as a context; its state arrives in events that count as a
// whole on the next turn of the event loop. Keys go to the context as
// keysyms, so no keymap is needed.
class InputMethodV1 final : public InputMethodBackend, public KeySink {
 public:
  explicit InputMethodV1(WaylandDisplay& display) : display_(display) {
    static const zwp_input_method_v1_listener listener{&InputMethodV1::activate, &InputMethodV1::deactivate};
    zwp_input_method_v1_add_listener(display.inputMethodV1(), &listener, this);
  }
  ~InputMethodV1() override {
    *alive_ = false;
    if (context_) zwp_input_method_context_v1_destroy(context_);
  }
  InputMethodV1(const InputMethodV1&) = delete;
  InputMethodV1& operator=(const InputMethodV1&) = delete;

  void listen(Events events) override { events_ = std::move(events); }
  KeySink& keys() override { return *this; }
  PanelRoleFactory panelRole() const override { return makeInputPanelRole; }
  // KWin keeps the input method active while the field has the focus; a tap
  // on the field makes it tell the field's state again.
  bool activatesOnTap() const override { return false; }

  void commitString(const std::string& text) override {
    if (context_) zwp_input_method_context_v1_commit_string(context_, serial_, text.c_str());
  }
  // The field commits the preedit itself if it is reset (the focus left).
  void setPreedit(const std::string& text) override {
    if (context_) zwp_input_method_context_v1_preedit_string(context_, serial_, text.c_str(), text.c_str());
  }
  void commit() override {}  // each request applies at once
  bool appliesEachRequest() const override { return true; }

  void uploadKeymap(const std::string&) override {}
  void tap(uint32_t, uint32_t keysym) override {
    if (!context_ || !keysym) return;
    using namespace std::chrono;
    const auto time =
        static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    zwp_input_method_context_v1_keysym(context_, serial_, time, keysym, WL_KEYBOARD_KEY_STATE_PRESSED, 0);
    zwp_input_method_context_v1_keysym(context_, serial_, time, keysym, WL_KEYBOARD_KEY_STATE_RELEASED, 0);
  }
  void whenHandled(std::function<void()> done) override { display_.whenHandled(std::move(done)); }

 private:
  static InputMethodV1& self(void* data) { return *static_cast<InputMethodV1*>(data); }

  static void activate(void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
    InputMethodV1& s = self(data);
    if (s.context_) zwp_input_method_context_v1_destroy(s.context_);
    s.context_ = context;
    s.pending_ = {};
    s.announced_ = false;
    s.retold_ = false;
    static const zwp_input_method_context_v1_listener listener{
        &InputMethodV1::surroundingText, &InputMethodV1::reset,       &InputMethodV1::contentType,
        &InputMethodV1::invokeAction,    &InputMethodV1::commitState, &InputMethodV1::preferredLanguage};
    zwp_input_method_context_v1_add_listener(context, &listener, data);
    s.settle();
  }
  static void deactivate(void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
    InputMethodV1& s = self(data);
    if (context != s.context_) {
      zwp_input_method_context_v1_destroy(context);
      return;
    }
    zwp_input_method_context_v1_destroy(s.context_);
    s.context_ = nullptr;
    if (s.announced_ && s.events_.deactivated) s.events_.deactivated();
    s.announced_ = false;
  }
  static void surroundingText(void* data, zwp_input_method_context_v1*, const char* text, uint32_t cursor,
                              uint32_t anchor) {
    InputMethodV1& s = self(data);
    s.pending_.text = text ? text : "";
    s.pending_.cursor = cursor;
    s.pending_.anchor = anchor;
    s.settle();
  }
  static void reset(void* data, zwp_input_method_context_v1*) { self(data).settle(); }
  static void contentType(void* data, zwp_input_method_context_v1*, uint32_t hint, uint32_t purpose) {
    // Numbered as in text-input-v1: the hints match the newer protocol's,
    // the purposes lack "pin" (9), so date and later come one lower.
    InputMethodV1& s = self(data);
    constexpr uint32_t kDateV1 = 9;
    s.pending_.hint = hint;
    s.pending_.purpose = purpose >= kDateV1 ? purpose + 1 : purpose;
    s.settle();
  }
  static void invokeAction(void*, zwp_input_method_context_v1*, uint32_t, uint32_t) {}
  static void commitState(void* data, zwp_input_method_context_v1*, uint32_t serial) {
    self(data).serial_ = serial;
    self(data).settle();
  }
  // KWin tells the language only when it hands the field's whole state
  // over again: at the activation, and when the field asks for the panel
  // while it has the focus (a Qt program tapped after the panel went down;
  // the text it tells then may be the same as before, or stale).
  static void preferredLanguage(void* data, zwp_input_method_context_v1*, const char*) {
    InputMethodV1& s = self(data);
    s.retold_ = true;
    s.settle();
  }

  // The state counts once the events of this turn are all in.
  void settle() {
    if (settling_) return;
    settling_ = true;
    QTimer::singleShot(0, [this, alive = alive_] {
      if (!*alive) return;
      settling_ = false;
      if (!context_) return;
      const bool retold = std::exchange(retold_, false);
      if (!announced_) {
        announced_ = true;
        if (events_.activated) events_.activated(pending_);
        return;
      }
      if (events_.changed) events_.changed(pending_);
      if (retold && context_ && events_.panelAsked) events_.panelAsked();
    });
  }

  WaylandDisplay& display_;
  zwp_input_method_context_v1* context_ = nullptr;
  Events events_;
  FieldState pending_;
  uint32_t serial_ = 0;
  bool announced_ = false;
  bool settling_ = false;
  bool retold_ = false;  // this turn's events hand the field's state over again
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<InputMethodBackend> makeInputMethodV1(WaylandDisplay& display) {
  if (!display.inputMethodV1() || !display.inputPanel()) return nullptr;
  return std::make_unique<InputMethodV1>(display);
}

}  // namespace fumblo
