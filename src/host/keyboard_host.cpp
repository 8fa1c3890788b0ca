/*
 * Owns the controller with its stores and feedback, passes the keyboard's coming and going on to
 * it as view callbacks, and keeps at most one report canvas in step with it. The controller
 * decides whether a report shows; syncReport() compares that with the canvas held here and opens
 * or closes it. The shell learns of either through the report surface's callbacks, so these are
 * set before the first sync.
 */
#include "host/keyboard_host.h"

#include <QFontDatabase>
#include <QString>

#include "build_settings.h"
#include "feedback/system_feedback.h"
#include "paint/font_memory.h"
#include "platform/log.h"
#include "theme/theme_font.h"

namespace fumblo {

// The controller is handed references to the preferences, feedback and resources, so the class
// declares those members before it: they are built first and destroyed after it.
KeyboardHost::KeyboardHost(const Options& options, QtMainQueue& queue, TextDocument& document)
    : queue_(queue),
      program_(options.program),
      preferences_(options.dataDir, build::kKeyboardBundleId, build::kAppGroup),
      feedback_(makeSystemFeedback(options.program)),
      heldFeedback_(options.feedbackAfterFrames ? std::make_unique<HeldFeedback>(*feedback_) : nullptr),
      resources_(options.resourceDirs),
      controller_(std::make_unique<KeyboardViewController>(
          KeyboardServices{queue_, document, preferences_, heldFeedback_ ? *heldFeedback_ : *feedback_, resources_})) {
  ThemeFont::registerOnce(
      [this] { return resources_.fontPath(ThemeFont::kResourceName, ThemeFont::kResourceExtension); },
      [](const std::filesystem::path& file) {
        QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
      });
}

KeyboardHost::~KeyboardHost() {
  // The report reads the controller's settings: it goes first.
  report_.reset();
  // No retry comes after this save: whatever still cannot be written is said.
  if (const auto lost = controller_->learner().saveBeforeExit()) {
    const Log log(program_);
    log(LogCategory::storage, Learner::lostLearning(*lost), " could not be saved in ",
        preferences_.directory().string(), " and is lost");
  }
}

void KeyboardHost::appear(bool forNewField) {
  shown_ = true;
  controller_->learner().reload();
  if (forNewField) controller_->fieldDidChange();
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
}

void KeyboardHost::disappear() {
  // A repeated call, or one before any appear(), skips the controller's callback but still closes
  // an open report.
  if (shown_) controller_->viewWillDisappear();
  shown_ = false;
  closeReport();
}

void KeyboardHost::syncReport(bool canOpen) {
  const ReportHost* host = controller_->reportHost();
  // canOpen holds back only the opening: a report already open stays while the controller shows
  // it.
  if (host && !report_ && canOpen) {
    // A copy: opening the screen may run events that close the report.
    const ReportHost showing = *host;
    const ReportLook look = reportSurface_.look ? reportSurface_.look() : ReportLook{};
    report_ = std::make_unique<ReportCanvas>(showing, controller_->themeStore(), queue_, look,
                                             reportSurface_.afterAction, reportSurface_.changed);
    if (reportSurface_.shown) reportSurface_.shown(report_.get());
  } else if (!host && report_) {
    closeReport();
  }
}

void KeyboardHost::closeReport() {
  if (!report_) return;
  // The shell lets go of its pointer while the canvas still exists.
  if (reportSurface_.shown) reportSurface_.shown(nullptr);
  report_.reset();
  // Its fonts drew nothing else: their caches go once the screen is gone.
  releaseFonts_ = queue_.after(0, [] { releaseReportFonts(); });
}

}  // namespace fumblo
