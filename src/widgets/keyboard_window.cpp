/*
 * Puts a text field and the keyboard into one fixed-size window and drives the keyboard's
 * controller through its life cycle. Edits and cursor moves in the field are reported to the
 * controller, and what the controller changes reaches the screen through sync, which runs after
 * queue tasks and model events. Showing, hiding, and losing or regaining the window's activation
 * are each translated into the controller's appear and disappear calls, with learned data reloaded
 * before it appears again.
 */
#include "widgets/keyboard_window.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "build_settings.h"
#include "widgets/report_widget.h"
#include "paint/font_memory.h"
#include "platform/log.h"
#include "theme/theme_font.h"

namespace fumblo {

KeyboardWindow::KeyboardWindow(const Options& options)
    : options_(options),
      field_(new QPlainTextEdit(this)),
      document_(field_),
      preferences_(options.dataDir, build::kKeyboardBundleId, build::kAppGroup),
      resources_(options.resourceDirs) {
  ThemeFont::registerOnce([this] { return resources_.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
                          [](const std::filesystem::path& file) {
                            QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
                          });
  setWindowTitle("Fumblo");
  setFixedSize(static_cast<int>(options.phone.width * options.scale),
               static_cast<int>(options.phone.height * options.scale));
  controller_ = std::make_unique<KeyboardViewController>(
      KeyboardServices{queue_, document_, preferences_, *feedback_, resources_});
  keyboard_ = new KeyboardWidget(controller_->view(), resources_, this);
  keyboard_->setScale(options.scale);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QFont fieldFont = field_->font();
  // Turns 17 design points into a font size: at scale 1 and 96 dpi, 17 * 72 / 96 = 12.75 pt. The
  // lower bound of 1 keeps a zero dpi from dividing.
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
    controller_->view().setAppearance(on ? Appearance::dark : Appearance::light);
    sync();
  });
  appearanceButton_ = dark;
  bar->addStretch(1);
  bar->addWidget(dark);
  layout->addLayout(bar);
  layout->addWidget(field_, 1);
  layout->addWidget(keyboard_);
  field_->installEventFilter(this);
  // Mouse presses arrive at the viewport and focus at the edit itself, so both need the filter.
  field_->viewport()->installEventFilter(this);

  document_.onNextInputMode = [this] { hideKeyboard(); };
  // These fire for the keyboard's own edits through document_ as well as for changes made directly
  // in the field.
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { controller_->textDidChange(); });
  connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] { controller_->selectionDidChange(); });
  queue_.afterTask = [this] { sync(); };
  keyboard_->onModelEvent = [this] { sync(); };

  // The callbacks above are connected before the controller starts, so that what it triggers while
  // loading already reaches the window.
  controller_->viewDidLoad();
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
  field_->setFocus();
  sync();
}

KeyboardWindow::~KeyboardWindow() {
  // Cleared first, so that no task finishing during the shutdown calls sync on a window being
  // destroyed.
  queue_.afterTask = nullptr;
  // A hidden keyboard has already had this call from hideKeyboard.
  if (keyboard_->isVisible()) controller_->viewWillDisappear();
  // No retry comes after this save: whatever still cannot be written is said.
  if (const auto lost = controller_->learner().saveBeforeExit()) {
    Log("fumblo-keyboard")(LogCategory::storage, Learner::lostLearning(*lost), " could not be saved in ",
                           preferences_.directory().string(), " and is lost");
  }
}

void KeyboardWindow::sync() {
  // Points to whole pixels, rounded down: 236 points at scale 1.5 give 354. The height is set only
  // when it differs, as sync runs after every model event.
  const int height = static_cast<int>(controller_->keyboardHeight() * options_.scale);
  if (keyboard_->height() != height) keyboard_->setFixedHeight(height);
  const ReportHost* host = controller_->reportHost();
  if (host && !report_) {
    // A copy: making the screen may run events that close the report.
    const ReportHost shown = *host;
    const ReportLook look{options_.scale, controller_->view().appearance() == Appearance::dark};
    report_ = new ReportWidget(shown, controller_->themeStore(), queue_, look, [this] { sync(); }, keyboard_);
    report_->setGeometry(keyboard_->rect());
    report_->show();
  } else if (!host && report_) {
    // Deleted later because sync may be running from one of the report's own callbacks; report_ is
    // cleared at once so that the next sync can open a new one.
    report_->deleteLater();
    report_ = nullptr;
    // The old report widget still exists at this point, so its fonts are released only once the
    // event loop turns.
    QTimer::singleShot(0, this, [] { releaseReportFonts(); });
  }
  if (report_) report_->setGeometry(keyboard_->rect());
  keyboard_->syncFromModel();
}

void KeyboardWindow::hideKeyboard() {
  controller_->viewWillDisappear();
  keyboard_->hide();
}

void KeyboardWindow::showKeyboard() {
  if (keyboard_->isVisible()) return;
  keyboard_->show();
  controller_->learner().reload();  // other programs may have learned meanwhile
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
  sync();
}

void KeyboardWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // With the keyboard hidden there is nothing to send away or bring back.
  if (event->type() != QEvent::ActivationChange || !keyboard_->isVisible()) return;
  if (!isActiveWindow()) {
    // Only a focus that stays elsewhere counts: a window system may take it
    // for a moment while the window changes.
    QTimer::singleShot(0, this, [this] {
      // All is checked again because the event loop has turned since: the window may be active
      // again, the keyboard hidden, or an earlier queued call may have set away_ already. A brief
      // loss of focus therefore leaves away_ false, and the return below does nothing either.
      if (away_ || isActiveWindow() || !keyboard_->isVisible()) return;
      away_ = true;
      controller_->viewWillDisappear();  // saves what was learned
      sync();
    });
  } else if (away_) {
    // A reset, a theme or learning from another program, or a new day may
    // have come meanwhile.
    away_ = false;
    // Reloaded before the controller appears, so that it starts from what is now stored.
    controller_->learner().reload();
    controller_->viewWillLayoutSubviews();
    controller_->viewWillAppear();
    controller_->viewDidAppear();
    sync();
  }
}

// Only watches: the event still goes on to the field. While the keyboard is visible, showKeyboard
// returns at once, so repeated clicks cost nothing.
bool KeyboardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) showKeyboard();
  return QWidget::eventFilter(watched, event);
}

}  // namespace fumblo
