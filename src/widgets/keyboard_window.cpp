#include "widgets/keyboard_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fumblo {

KeyboardWindow::KeyboardWindow(const Options& options)
    : options_(options),
      field_(new QPlainTextEdit(this)),
      document_(field_),
      host_({options.dataDir, options.resourceDirs, "fumblo-keyboard"}, queue_, document_) {
  setWindowTitle("Fumblo");
  setFixedSize(static_cast<int>(options.phone.width * options.scale),
               static_cast<int>(options.phone.height * options.scale));
  keyboard_ = new KeyboardWidget(controller().view(), host_.resources(), this);
  keyboard_->setScale(options.scale);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QFont fieldFont = field_->font();
  fieldFont.setPointSizeF(17 * options.scale * 72.0 / std::max(1, logicalDpiY()));
  field_->setFont(fieldFont);
  field_->setPlaceholderText("여기에 입력해 보세요");
  // A small bar above the field: the appearance switch of this desktop "phone".
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 2, 6, 2);
  auto* dark = new QToolButton(this);
  dark->setText("◐ 다크");
  dark->setCheckable(true);
  dark->setAutoRaise(true);
  connect(dark, &QToolButton::toggled, this, [this](bool on) {
    controller().view().setAppearance(on ? Appearance::dark : Appearance::light);
    sync();
  });
  appearanceButton_ = dark;
  bar->addStretch(1);
  bar->addWidget(dark);
  layout->addLayout(bar);
  layout->addWidget(field_, 1);
  layout->addWidget(keyboard_);
  field_->installEventFilter(this);
  field_->viewport()->installEventFilter(this);

  document_.onNextInputMode = [this] { hideKeyboard(); };
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { controller().textDidChange(); });
  connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] { controller().selectionDidChange(); });
  queue_.afterTask = [this] { sync(); };
  keyboard_->onModelEvent = [this] { sync(); };
  host_.setReportSurface({[this] {
                            return ReportLook{options_.scale, controller().view().appearance() == Appearance::dark};
                          },
                          [this] { sync(); },
                          [this] {
                            if (report_) report_->update();
                          },
                          [this](ReportCanvas* canvas) { showReport(canvas); }});

  controller().viewDidLoad();
  host_.appear(false);
  field_->setFocus();
  sync();
}

KeyboardWindow::~KeyboardWindow() {
  queue_.afterTask = nullptr;
  host_.disappear();
}

void KeyboardWindow::sync() {
  const int height = static_cast<int>(controller().keyboardHeight() * options_.scale);
  if (keyboard_->height() != height) keyboard_->setFixedHeight(height);
  host_.syncReport();
  if (report_) report_->setGeometry(keyboard_->rect());
  keyboard_->syncFromModel();
}

void KeyboardWindow::showReport(ReportCanvas* canvas) {
  if (canvas) {
    report_ = new ReportWidget(*canvas, keyboard_);
    report_->setGeometry(keyboard_->rect());
    report_->show();
  } else if (report_) {
    // It may be handling the event that closed it: it goes once that is done.
    report_->detach();
    report_->deleteLater();
    report_ = nullptr;
  }
}

void KeyboardWindow::hideKeyboard() {
  host_.disappear();
  keyboard_->hide();
}

void KeyboardWindow::showKeyboard() {
  if (keyboard_->isVisible()) return;
  keyboard_->show();
  host_.appear(false);
  sync();
}

void KeyboardWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !keyboard_->isVisible()) return;
  if (!isActiveWindow()) {
    // Only a focus that stays elsewhere counts: a window system may take it
    // for a moment while the window changes.
    QTimer::singleShot(0, this, [this] {
      if (away_ || isActiveWindow() || !keyboard_->isVisible()) return;
      away_ = true;
      host_.disappear();  // saves what was learned
      sync();
    });
  } else if (away_) {
    // A reset, a theme or learning from another program, or a new day may
    // have come meanwhile.
    away_ = false;
    host_.appear(false);
    sync();
  }
}

bool KeyboardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) showKeyboard();
  return QWidget::eventFilter(watched, event);
}

}  // namespace fumblo
