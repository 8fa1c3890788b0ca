#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "feedback/held_feedback.h"
#include "input/keyboard_view_controller.h"
#include "paint/report_canvas.h"
#include "paint/report_look.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "platform/text_document.h"
#include "qtplatform/qt_main_queue.h"

namespace fumblo {

// What every shell of the keyboard shares: the controller with its stores
// and feedback, the keyboard's appearing and disappearing as a view's, and
// the report screen, open while the controller shows it. A shell gives it
// the field it types into and adapts its platform: its window or surface,
// its touches and its paint.
class KeyboardHost {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resourceDirs;
    // The program's name, in what it tells and to the feedback service.
    std::string program;
    // The clicks and vibrations wait for releaseFeedback(): a shell that
    // draws its frames itself sends the pressed key's frame first.
    bool feedbackAfterFrames = false;
  };

  // Where a shell shows the report screen.
  struct ReportSurface {
    // How the screen is drawn when it opens.
    std::function<ReportLook()> look;
    // Runs after the screen acted (it may have closed).
    std::function<void()> afterAction;
    // Runs whenever the screen needs painting again.
    std::function<void()> changed;
    // The screen opened (the canvas to draw and touch) or closed (null).
    std::function<void(ReportCanvas*)> shown;
  };

  // document must outlive the host.
  KeyboardHost(const Options& options, QtMainQueue& queue, TextDocument& document);
  // Saves what was learned; what could not be is said. A shell calls
  // disappear() first, while what draws the keyboard is still there.
  ~KeyboardHost();
  KeyboardHost(const KeyboardHost&) = delete;
  KeyboardHost& operator=(const KeyboardHost&) = delete;

  KeyboardViewController& controller() { return *controller_; }
  const KeyboardViewController& controller() const { return *controller_; }
  const Resources& resources() const { return resources_; }

  // The keyboard comes into view. What other programs learned or chose
  // meanwhile is read first; forNewField: it comes for a field it has not
  // typed into yet.
  void appear(bool forNewField);
  // It goes out of view (what was learned is saved); the report closes.
  void disappear();
  bool shown() const { return shown_; }

  // Plays the feedback held since the last call (with feedbackAfterFrames).
  void releaseFeedback() {
    if (heldFeedback_) heldFeedback_->release();
  }

  void setReportSurface(ReportSurface surface) { reportSurface_ = std::move(surface); }
  // Opens the report screen once the controller shows it (where canOpen:
  // the shell has somewhere to show it), closes it once it no longer does.
  void syncReport(bool canOpen = true);
  ReportCanvas* report() { return report_.get(); }

 private:
  void closeReport();

  QtMainQueue& queue_;
  std::string program_;
  SqlitePreferences preferences_;
  std::unique_ptr<Feedback> feedback_;
  std::unique_ptr<HeldFeedback> heldFeedback_;
  DirectoryResources resources_;
  std::unique_ptr<KeyboardViewController> controller_;
  bool shown_ = false;
  ReportSurface reportSurface_;
  std::unique_ptr<ReportCanvas> report_;
  TaskHandle releaseFonts_;
};

}  // namespace fumblo
