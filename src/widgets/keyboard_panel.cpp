#include "widgets/keyboard_panel.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <cmath>
#include <iostream>

#include "build_settings.h"
#include "paint/touch_routing.h"
#include "surface/design_size.h"
#include "widgets/field_hints.h"
#include "theme/theme_font.h"

namespace fumblo {

KeyboardPanel::KeyboardPanel(const Options& options)
    : preferences_(options.dataDir, build::kKeyboardBundleId, build::kAppGroup),
      resources_(options.resourceDirs),
      controller_(std::make_unique<KeyboardViewController>(
          KeyboardServices{queue_, document_, preferences_, *feedback_, resources_})),
      canvas_(controller_->view(), resources_, [this](const QRect& area) {
        if (area.isEmpty()) {
          update();
        } else {
          update(area);
        }
      }) {
  ThemeFont::registerOnce([this] { return resources_.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
                          [](const std::filesystem::path& file) {
                            QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
                          });
  setTitle("Fumblo");
  setObjectName("fumblo-panel");
  // A keyboard must never take the focus from the field it types into. Some
  // platforms activate every new tool window regardless of the focus hint,
  // none a tooltip-kind window: it is frameless and stays on top as well.
  setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  queue_.afterTask = [this] { sync(); };
  document_.onNextInputMode = [this] { hidePanel(); };
  controller_->viewDidLoad();
}

KeyboardPanel::~KeyboardPanel() {
  queue_.afterTask = nullptr;
  if (isVisible()) controller_->viewWillDisappear();
  // No retry comes after this save: whatever still cannot be written is said.
  if (const auto lost = controller_->learner().saveBeforeExit()) {
    std::cerr << "fumblo: " << Learner::lostLearning(*lost) << " could not be saved in "
              << preferences_.directory().string() << " and is lost\n";
  }
  report_.reset();  // it reads the controller's settings: it goes first
}

void KeyboardPanel::showFor(QObject* field, QScreen* screen) {
  const bool sameField = document_.field() == field;
  document_.setField(field);
  if (!sameField) controller_->setFieldPurpose(purposeOf(document_.hints()));
  if (isVisible()) {
    if (sameField) {
      controller_->textDidChange();
    } else {
      controller_->fieldDidChange();
    }
    sync();
    return;
  }
  screen_ = screen;
  place();
  show();
  // Other programs may have shown the keyboard while this one hid it.
  controller_->learner().reload();
  controller_->fieldDidChange();
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
  sync();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::hidePanel() {
  if (!isVisible()) return;
  controller_->viewWillDisappear();
  hide();
  sync();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::place() {
  const QRect area = screen_ ? screen_->availableGeometry() : QRectF(0, 0, kPhoneSize.width, kPhoneSize.height).toRect();
  // One point is one device-independent pixel.
  const int height = static_cast<int>(std::lround(controller_->keyboardHeight()));
  const QRect wanted(area.x(), area.y() + area.height() - height, area.width(), height);
  if (geometry() != wanted) setGeometry(wanted);
}

void KeyboardPanel::sync() {
  if (isVisible()) place();
  const ReportHost* host = controller_->reportHost();
  if (host && !report_) {
    const ReportLook look{canvas_.scale(), controller_->view().appearance() == Appearance::dark};
    report_ = std::make_unique<ReportCanvas>(*host, controller_->themeStore(), queue_, look, [this] { sync(); },
                                             [this] { update(); });
    report_->resize(size());
  } else if (!host && report_) {
    report_.reset();
    update();
  }
  canvas_.sync();
}

void KeyboardPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (report_) {
    report_->paint(p, event->rect());
  } else {
    canvas_.paint(p, event->rect());
  }
}

void KeyboardPanel::resizeEvent(QResizeEvent*) {
  canvas_.layout(size());
  if (report_) report_->resize(size());
  update();
  if (onPlaced) onPlaced();
}

void KeyboardPanel::touchEvent(QTouchEvent* event) {
  if (report_) {
    routeTouches(*report_, *event);
  } else {
    routeTouches(controller_->view(), *event, canvas_.scale());
  }
  event->accept();
  sync();
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event) {
  if (report_) {
    report_->press(event->position());
    return;
  }
  controller_->view().touchesBegan({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

void KeyboardPanel::mouseMoveEvent(QMouseEvent* event) {
  if (report_) {
    report_->move(event->position());
    return;
  }
  controller_->view().touchesMoved({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

void KeyboardPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (report_) {
    report_->release(event->position());
    return;
  }
  controller_->view().touchesEnded({{kMouseFinger, canvas_.toPoint(event->position())}});
  sync();
}

}  // namespace fumblo
