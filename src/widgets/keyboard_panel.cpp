/*
 * Runs the keyboard in a window of its own. Touches and mouse input go to the report screen while
 * one is open and to the keyboard's view otherwise, and painting follows the same choice. showFor
 * points the document at a field and brings the panel up; hidePanel takes it away. Input to the
 * keys and finished queue tasks end in sync, which refits the window and then updates the report
 * and the canvas.
 */
#include "widgets/keyboard_panel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <cmath>

#include "paint/touch_routing.h"
#include "surface/design_size.h"
#include "widgets/field_hints.h"

namespace fumblo {

KeyboardPanel::KeyboardPanel(const Options& options)
    : host_({options.dataDir, options.resourceDirs, "fumblo"}, queue_, document_),
      canvas_(host_.controller().view(), host_.resources(), [this](const QRect& area) {
        // An empty area stands for the whole window, not for nothing to repaint.
        if (area.isEmpty()) {
          update();
        } else {
          update(area);
        }
      }) {
  setTitle("Fumblo");
  setObjectName("fumblo-panel");
  // A keyboard must never take the focus from the field it types into. Some
  // platforms activate every new tool window regardless of the focus hint,
  // none a tooltip-kind window: it is frameless and stays on top as well.
  setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  queue_.afterTask = [this] { sync(); };
  document_.onNextInputMode = [this] { hidePanel(); };
  host_.setReportSurface({[this] {
                            return ReportLook{canvas_.scale(), controller().view().appearance() == Appearance::dark};
                          },
                          [this] { sync(); }, [this] { update(); },
                          [this](ReportCanvas* canvas) {
                            // A null canvas means the report closed; the repaint then brings the
                            // keys back.
                            if (canvas) canvas->resize(size());
                            update();
                          }});
  controller().viewDidLoad();
}

// The queue's hook is cleared first, so that no task finishing during the shutdown calls sync on a
// panel being destroyed.
KeyboardPanel::~KeyboardPanel() {
  queue_.afterTask = nullptr;
  host_.disappear();
}

void KeyboardPanel::showFor(QObject* field, QScreen* screen) {
  const bool sameField = document_.field() == field;
  document_.setField(field);
  // Set before the controller hears of the new field below, so it reacts with the purpose already
  // known.
  if (!sameField) controller().setFieldPurpose(purposeOf(document_.hints()));
  if (isVisible()) {
    if (sameField) {
      controller().textDidChange();
    } else {
      controller().fieldDidChange();
    }
    sync();
    return;
  }
  screen_ = screen;
  // Placed before it is shown, so it does not appear at an old position first.
  place();
  show();
  host_.appear(true);
  sync();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::hidePanel() {
  if (!isVisible()) return;
  host_.disappear();
  hide();
  sync();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::place() {
  const QRect area =
      screen_ ? screen_->availableGeometry() : QRectF(0, 0, kPhoneSize.width, kPhoneSize.height).toRect();
  // One point is one device-independent pixel.
  const int height = static_cast<int>(std::lround(controller().keyboardHeight()));
  // Aligned to the bottom: an available area of 1920 by 1040 at 0,0 and a height of 236 give y =
  // 804.
  const QRect wanted(area.x(), area.y() + area.height() - height, area.width(), height);
  if (geometry() != wanted) setGeometry(wanted);
}

void KeyboardPanel::sync() {
  if (isVisible()) place();
  host_.syncReport();
  canvas_.sync();
}

void KeyboardPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (ReportCanvas* report = host_.report()) {
    report->paint(p, event->rect());
  } else {
    canvas_.paint(p, event->rect());
  }
}

void KeyboardPanel::resizeEvent(QResizeEvent*) {
  // The keys are laid out even under an open report, so they fit the window when it closes.
  canvas_.layout(size());
  if (ReportCanvas* report = host_.report()) report->resize(size());
  update();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::touchEvent(QTouchEvent* event) {
  if (ReportCanvas* report = host_.report()) {
    routeTouches(*report, *event);
  } else {
    routeTouches(controller().view(), *event, canvas_.scale());
  }
  // Qt can turn touches that nobody accepts into mouse events, which would press the same key a
  // second time.
  event->accept();
  sync();
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event) {
  if (ReportCanvas* report = host_.report()) {
    report->press(event->position());
    return;
  }
  // One fixed finger id ties press, move and release into a single touch; toPoint converts from
  // window pixels to the model's points.
  controller().view().touchesBegan({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

void KeyboardPanel::mouseMoveEvent(QMouseEvent* event) {
  if (ReportCanvas* report = host_.report()) {
    report->move(event->position());
    return;
  }
  controller().view().touchesMoved({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

void KeyboardPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (ReportCanvas* report = host_.report()) {
    report->release(event->position());
    return;
  }
  controller().view().touchesEnded({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

}  // namespace fumblo
