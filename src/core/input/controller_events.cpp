// Counted fixes and what follows them: milestones, reports, banners, the menu
// status line, the report screen and resets.
#include "input/keyboard_view_controller.h"

namespace fumblo {
namespace {

constexpr double kBannerDelay = 0.6;
constexpr int64_t kReportStep = 100;
const std::string kReportSubtitle = "몽돌이 꾹 → 📊에서 볼 수 있어요";

// Rounds down to a full hundred and adds one step: 250 gives 300, and exactly 300 gives 400, not
// 300.
int64_t nextReport(int64_t total) { return addCount(total / kReportStep * kReportStep, kReportStep); }

}  // namespace

void KeyboardViewController::countFix(bool english) {
  if (privateField_) return;  // a private field counts nothing
  LearnData& data = learner_.data;
  if (english) {
    data.fixesEn = addCount(data.fixesEn.value_or(0), 1);
    learner_.bumpDay(3, 1);
  } else {
    data.fixes = addCount(data.fixes, 1);
    learner_.bumpDay(1, 1);
  }
  checkCountMilestone();
  updateMenuStatus();
}

// Lowers the same total and day slot that countFix raised, so the two must stay paired. Only the
// menu line follows: a milestone or report already given is not withdrawn.
void KeyboardViewController::takeBackFix(bool english) {
  LearnData& data = learner_.data;
  if (english) {
    data.fixesEn = addCount(data.fixesEn.value_or(0), -1);
    learner_.bumpDay(3, -1);
  } else {
    data.fixes = addCount(data.fixes, -1);
    learner_.bumpDay(1, -1);
  }
  updateMenuStatus();
}

void KeyboardViewController::checkCountMilestone() {
  // Both calls are made before either result is tested, so a milestone does not hold back a report
  // that is due at the same fix.
  const auto count = learner_.newCountMilestone();
  const auto report = learner_.publishReportIfDue(themeStore_);
  if (!count && !report) return;
  // Saving comes before the silence check, so turning banners off hides the message but not the
  // progress.
  learner_.saveNow();
  if (themeStore_.flag(ThemeStore::kToastOff)) return;
  if (!count) {
    showBanner(anniversary::reportText(*report));
    return;
  }
  // When both are due, one banner serves: the milestone keeps its title and the subtitle points to
  // the report.
  BannerText text = anniversary::countText(kv_.theme().id, *count);
  if (report) text.sub = kReportSubtitle;
  showBanner(text);
}

void KeyboardViewController::updateMenuStatus() {
  const int64_t total = learner_.fixTotal();
  kv_.setMenuStatus("고친 오타 " + std::to_string(total) + " · 다음 리포트 " + std::to_string(nextReport(total)));
}

void KeyboardViewController::showBanner(const BannerText& text) {
  kv_.toast().show(kv_.size().width, kv_.theme(), text.title, text.sub);
}

void KeyboardViewController::showBannerSoon(const BannerText& text) {
  // The handle dies with the controller, so a banner never outlives it.
  std::erase_if(delayedBanners_, [](const TaskHandle& h) { return !h.active(); });
  // The text is captured by copy, since callers pass temporaries that are gone when the task runs.
  delayedBanners_.push_back(services_.queue.after(kBannerDelay, [this, text] { showBanner(text); }));
}

void KeyboardViewController::showReport() {
  if (reportHost_) return;
  dropWord();
  // A due report is published before the screen is set up. Its result is ignored, as the screen
  // itself is about to open and needs no banner.
  learner_.publishReportIfDue(themeStore_);
  learner_.saveNow();
  const int64_t total = learner_.fixTotal();
  auto host = std::make_unique<ReportHost>();
  host->inKeyboard = true;
  host->progress =
      "고친 오타 " + std::to_string(total) + "개 · 다음 리포트 " + std::to_string(nextReport(total)) + "개";
  host->onClose = [this] { closeReport(); };
  host->onReset = [this] { resetFromKeyboard(); };
  reportHost_ = std::move(host);
  kbHeight_ = kReportHeight;
  kv_.setCovered(true);  // touches on the report screen press no key beneath it
}

// Puts back the height and touch cover that showReport changed; without an open report it does
// nothing.
void KeyboardViewController::closeReport() {
  if (!reportHost_) return;
  reportHost_.reset();
  kbHeight_ = kKeyboardHeight;
  kv_.setCovered(false);
  updateMenuStatus();
}

void KeyboardViewController::resetFromKeyboard() {
  themeStore_.requestReset();
  learner_.reset();
  // The stamp is read after the request and noted as done, so the next runAppearanceEvents does
  // not reset a second time and wipe what was learned since.
  services_.preferences.standard()->set(kResetDoneKey, themeStore_.resetStamp());
  clearRetype();
  updateMenuStatus();
}

// Catches up on what happened while the keyboard was away. The reset goes first, so that the
// report and day checks see the emptied record and not the old counts.
void KeyboardViewController::runAppearanceEvents() {
  const double requested = themeStore_.resetStamp();
  auto& own = *services_.preferences.standard();
  // A stamp of 200 against a noted 100 resets once and notes 200; next time 200 is not greater
  // than 200, so nothing happens.
  if (requested > own.doubleForKey(kResetDoneKey)) {
    learner_.reset();
    clearRetype();  // taps from before the reset must not teach the fresh record
    own.set(kResetDoneKey, requested);
    showBannerSoon({"기록을 비웠어요", "몽돌이가 처음부터 다시 배울게요"});  // shown even when silenced
  }
  // Silence affects only the banners below; reports are still published, and day milestones still
  // saved.
  const bool silenced = themeStore_.flag(ThemeStore::kToastOff);
  if (const auto report = learner_.publishReportIfDue(themeStore_)) {
    learner_.saveNow();
    if (!silenced) showBannerSoon(anniversary::reportText(*report));
  }
  updateMenuStatus();
  if (const auto day = learner_.newDayMilestone()) {
    learner_.saveSoon();
    if (!silenced) showBannerSoon(anniversary::dayText(*day));
  }
}

}  // namespace fumblo
