#include "widgets/input_context.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTouchEvent>

#include "platform/sqlite_preferences.h"
#include "qtplatform/resource_locations.h"

namespace fumblo {
namespace {

bool acceptsInput(QObject* object) {
  if (!object) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(object, &query);
  return query.value(Qt::ImEnabled).toBool();
}

// The living input context, for the clean-up that runs as the host
// application is destroyed. A program has at most one.
QPointer<InputContext>& living() {
  static QPointer<InputContext> context;
  return context;
}

}  // namespace

InputContext::InputContext() {
  living() = this;
  // Both run before Qt closes its window-system connection: the end of the
  // host's event loop, and (for hosts that never run one, or leave it
  // otherwise) the first clean-up steps of the application's destruction.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &InputContext::dropPanel);
  }
  qAddPostRoutine([] {
    if (living()) living()->dropPanel();
  });
}

InputContext::~InputContext() {
  if (living() == this) living() = nullptr;
}

void InputContext::dropPanel() {
  closing_ = true;
  if (fieldWindow_) fieldWindow_->removeEventFilter(this);
  fieldWindow_ = nullptr;
  field_ = nullptr;
  panel_.reset();
}

KeyboardPanel& InputContext::panel() {
  if (!panel_) {
    panel_ = std::make_unique<KeyboardPanel>(KeyboardPanel::Options{defaultDataDirectory(), resourceRoots()});
    panel_->onPlaced = [this] {
      emitKeyboardRectChanged();
      emitInputPanelVisibleChanged();
    };
  }
  return *panel_;
}

void InputContext::setFocusObject(QObject* object) {
  // The panel and its report screen never ask for focus, but a window system
  // may still hand it over: the field keeps the keyboard all the same.
  if (panelHasFocus()) return;
  if (!acceptsInput(object)) {
    field_ = nullptr;
    hideSoon();
    return;
  }
  // Qt may announce the same field twice; the panel treats that as no move.
  if (object != field_) {
    field_ = object;
    settling_ = true;
    QTimer::singleShot(0, this, [this] { settling_ = false; });
  }
  watchWindow(QGuiApplication::focusWindow());
  showFor(object);
}

bool InputContext::panelHasFocus() const {
  if (!panel_) return false;
  for (const QWindow* window = QGuiApplication::focusWindow(); window; window = window->parent()) {
    if (window == panel_.get()) return true;
  }
  return false;
}

void InputContext::showFor(QObject* field) {
  if (closing_) return;
  QWindow* window = QGuiApplication::focusWindow();
  panel().showFor(field, window ? window->screen() : QGuiApplication::primaryScreen());
}

void InputContext::hideSoon() {
  // Focus often passes through nothing on its way between two fields.
  if (hideQueued_) return;
  hideQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    hideQueued_ = false;
    if (!panel_ || (field_ && fieldWindow_ && fieldWindow_->isVisible())) return;
    field_ = nullptr;
    panel_->hidePanel();
    panel_->document().setField(nullptr);
  });
}

void InputContext::update(Qt::InputMethodQueries) {
  if (panel_ && field_ && panel_->isVisible() && panel_->document().field() == field_) {
    panel_->controller().textDidChange();
  }
}

void InputContext::showInputPanel() {
  if (field_) showFor(field_);
}

void InputContext::hideInputPanel() {
  if (settling_ || !panel_) return;
  panel_->hidePanel();
}

bool InputContext::isInputPanelVisible() const { return panel_ && panel_->isVisible(); }

QRectF InputContext::keyboardRect() const { return isInputPanelVisible() ? QRectF(panel_->geometry()) : QRectF(); }

void InputContext::watchWindow(QWindow* window) {
  if (window == fieldWindow_) return;
  if (fieldWindow_) fieldWindow_->removeEventFilter(this);
  fieldWindow_ = window;
  if (fieldWindow_) fieldWindow_->installEventFilter(this);
}

bool InputContext::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fieldWindow_) return QPlatformInputContext::eventFilter(watched, event);
  if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
    hideSoon();  // the field's window went away without a focus change
  } else if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd) && field_ &&
             !isInputPanelVisible()) {
    // A tap on the focused field asks for the keyboard again (a line edit
    // does not ask by itself).
    const auto* pointer = static_cast<QPointerEvent*>(event);
    const QRectF fieldArea = QGuiApplication::inputMethod()->inputItemClipRectangle();
    if (!pointer->points().isEmpty() && fieldArea.contains(pointer->points().first().position())) {
      showInputPanel();
    }
  }
  return QPlatformInputContext::eventFilter(watched, event);
}

}  // namespace fumblo
