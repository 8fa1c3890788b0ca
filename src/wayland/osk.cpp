#include "wayland/osk.h"

#include <QFontDatabase>
#include <iostream>
#include <stdexcept>

#include "build_settings.h"
#include "input-method-unstable-v2-client-protocol.h"
#include "theme/theme_font.h"

namespace fumblo {
namespace {

const zwp_input_method_v2_listener kInputMethodListener{
    &Osk::activate, &Osk::deactivate, &Osk::surroundingText, &Osk::textChangeCause,
    &Osk::contentType, &Osk::done, &Osk::unavailable};

WaylandDisplay& checked(WaylandDisplay& display) {
  std::string missing;
  if (!display.compositor()) missing += " wl_compositor";
  if (!display.shm()) missing += " wl_shm";
  if (!display.seat()) missing += " wl_seat";
  if (!display.layerShell()) missing += " zwlr_layer_shell_v1";
  if (!display.virtualKeyboards()) missing += " zwp_virtual_keyboard_manager_v1";
  if (!missing.empty()) throw std::runtime_error("the compositor does not offer" + missing);
  return display;
}

}  // namespace

Osk::Osk(WaylandDisplay& display, const Options& options)
    : display_(checked(display)),
      preferences_(options.dataDir, build::kKeyboardBundleId, build::kAppGroup),
      resources_(options.resourceDirs),
      virtualKeyboard_(display),
      keys_(virtualKeyboard_, queue_),
      fieldDocument_(*this, keys_),
      keysDocument_(keys_),
      document_(keysDocument_),
      controller_(std::make_unique<KeyboardViewController>(
          KeyboardServices{queue_, document_, preferences_, feedback_, resources_})),
      panel_(display, controller_->view(), resources_),
      input_(display, controller_->view(), [this] { return panel_.surface(); }),
      service_([this](bool on) { setVisible(on); }, [this] { return visible(); }),
      colourScheme_([this](bool dark) {
        controller_->view().setAppearance(dark ? Appearance::dark : Appearance::light);
        sync();
      }) {
  ThemeFont::registerOnce(
      [this] { return resources_.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
      [](const std::filesystem::path& file) { QFontDatabase::addApplicationFont(QString::fromStdString(file.string())); });
  trace_ = options.trace;
  queue_.afterTask = [this] { sync(); };
  input_.afterTouches = [this] { sync(); };
  input_.diverted = [this] { return report_.isOpen(); };
  input_.divert = [this](TouchPhase phase, const Touch& touch) {
    report_.touch(phase, touch.id, QPointF(touch.at.x, touch.at.y) * panel_.scale());
  };
  document_.onNextInputMode = [this] { setVisible(false); };
  panel_.onClosed = [this] {
    wanted_ = false;
    controller_->viewWillDisappear();
    service_.visibilityChanged();
  };
  panel_.onFrameSent = [this] {
    if (activatedAt_) {
      const auto took = std::chrono::steady_clock::now() - *activatedAt_;
      std::cerr << "fumblo-osk: first frame " << std::chrono::duration<double, std::milli>(took).count()
                << " ms after the field's activation\n";
      activatedAt_.reset();
    }
    service_.visibilityChanged();
    if (onFrameSent) onFrameSent();
  };
  panel_.onResized = [this] {
    controller_->viewWillLayoutSubviews();
    report_.resize(panel_.sizeInPoints() * panel_.scale());
  };
  display_.onOutputsChanged = [this] { panel_.rescale(); };

  if (options.dark) {
    controller_->view().setAppearance(*options.dark ? Appearance::dark : Appearance::light);
  } else {
    colourScheme_.follow();
  }
  controller_->viewDidLoad();
  controller_->viewWillLayoutSubviews();
  panel_.prepare(static_cast<int>(controller_->keyboardHeight()));
  keys_.prepare();

  if (display.inputMethodManager()) {
    inputMethod_ = zwp_input_method_manager_v2_get_input_method(display.inputMethodManager(), display.seat());
    zwp_input_method_v2_add_listener(inputMethod_, &kInputMethodListener, this);
  } else {
    std::cerr << "fumblo-osk: the compositor offers no input method protocol; typing as plain keys\n";
  }
  service_.publish();
  if (options.showAtStart) setVisible(true);
}

Osk::~Osk() {
  queue_.afterTask = nullptr;
  save();
  if (inputMethod_) zwp_input_method_v2_destroy(inputMethod_);
}

void Osk::save() {
  if (panel_.shown()) controller_->viewWillDisappear();
  controller_->learner().saveNow();
}

void Osk::setVisible(bool visible) {
  wanted_ = visible;
  if (visible) {
    appear();
  } else {
    disappear();
  }
}

void Osk::appear() {
  if (panel_.shown()) return;
  // Other programs may have learned while the panel was hidden.
  controller_->learner().reload();
  controller_->fieldDidChange();
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
  panel_.show(static_cast<int>(controller_->keyboardHeight()));
  sync();
}

void Osk::disappear() {
  if (!panel_.shown()) return;
  controller_->viewWillDisappear();
  report_.close();
  panel_.setOverlay({});
  panel_.hide();
  service_.visibilityChanged();
}

void Osk::sync() {
  const ReportHost* host = controller_->reportHost();
  if (host && !report_.isOpen() && panel_.shown()) {
    const ReportHost shown = *host;  // opening may run events that close the report
    const ReportLook look{static_cast<double>(panel_.scale()),
                          controller_->view().appearance() == Appearance::dark};
    if (report_.open(shown, controller_->themeStore(), queue_, look, [this] { sync(); },
                     [this] { panel_.repaintAll(); })) {
      report_.resize(panel_.sizeInPoints() * panel_.scale());
      panel_.setOverlay([this](QPainter& painter, const QRect& pixels) { report_.paint(painter, pixels); });
    } else {
      controller_->closeReport();  // no screen to show it on
    }
  } else if (!host && report_.isOpen()) {
    report_.close();
    panel_.setOverlay({});
  }
  if (panel_.shown()) panel_.show(static_cast<int>(controller_->keyboardHeight()));
  panel_.sync();
}

void Osk::commitString(const std::string& text) {
  if (inputMethod_) zwp_input_method_v2_commit_string(inputMethod_, text.c_str());
}

void Osk::commit() {
  // The serial tells the compositor which state of the field the edits
  // were made against: the number of done events so far.
  if (inputMethod_) zwp_input_method_v2_commit(inputMethod_, doneCount_);
}

void Osk::activate(void* data, zwp_input_method_v2*) {
  auto& self = *static_cast<Osk*>(data);
  // A new field: what the old one said no longer holds.
  self.pendingActive_ = true;
  self.pending_ = {};
  self.active_ = false;
}

void Osk::deactivate(void* data, zwp_input_method_v2*) { static_cast<Osk*>(data)->pendingActive_ = false; }

void Osk::surroundingText(void* data, zwp_input_method_v2*, const char* text, uint32_t cursor, uint32_t anchor) {
  auto& self = *static_cast<Osk*>(data);
  self.pending_.text = text ? text : "";
  self.pending_.cursor = cursor;
  self.pending_.anchor = anchor;
}

void Osk::textChangeCause(void*, zwp_input_method_v2*, uint32_t) {}

void Osk::contentType(void* data, zwp_input_method_v2*, uint32_t hint, uint32_t purpose) {
  auto& self = *static_cast<Osk*>(data);
  self.pending_.hint = hint;
  self.pending_.purpose = purpose;
}

void Osk::done(void* data, zwp_input_method_v2*) {
  auto& self = *static_cast<Osk*>(data);
  ++self.doneCount_;
  if (self.pendingActive_ && !self.active_) {
    self.active_ = true;
    if (self.trace_ && !self.panel_.mapped()) self.activatedAt_ = std::chrono::steady_clock::now();
    self.fieldDocument_.reset(self.pending_);
    self.document_.route(self.fieldDocument_);
    if (self.panel_.shown()) {
      self.controller_->fieldDidChange();
    } else {
      self.setVisible(true);
    }
  } else if (self.pendingActive_) {
    self.fieldDocument_.fieldSaid(self.pending_);
    self.controller_->textDidChange();
  } else if (self.active_) {
    self.active_ = false;
    self.controller_->fieldDidChange();
    self.document_.route(self.keysDocument_);
    self.setVisible(false);
  }
  self.sync();
}

void Osk::unavailable(void* data, zwp_input_method_v2*) {
  auto& self = *static_cast<Osk*>(data);
  if (self.onUnavailable) self.onUnavailable();
}

}  // namespace fumblo
