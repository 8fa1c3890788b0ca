#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "learn/day_formatter.h"
#include "platform/main_queue.h"
#include "theme/theme_store.h"

namespace fumblo {

// One row of the most-confused keys: the key meant, the key typed, how often.
struct Confusion {
  std::string target;
  std::string typed;
  int64_t count = 0;
  bool operator==(const Confusion&) const = default;
};

// The report screen, the same in the keyboard and in the app: it reads only
// the stored report snapshot and the banner switch, never the live learned data.
// What the screen shows of it, reportScreen (report_screen.h) describes.
class ReportModel {
 public:
  // In the keyboard: its progress line and its close and wipe actions. In the
  // app: inKeyboard false and no actions.
  ReportModel(const ThemeStore& store, const MainQueue& clock, std::shared_ptr<const DayFormatter> days,
              bool inKeyboard, std::string progress = {}, std::function<void()> onClose = {},
              std::function<void()> onReset = {});

  // Reads the stored report again (on showing and on pull-to-refresh).
  void reload();

  bool inKeyboard() const { return inKeyboard_; }
  const std::string& progress() const { return progress_; }
  bool hasReport() const { return report_.has_value(); }
  bool english() const { return english_; }
  void setEnglish(bool english) { english_ = english; }

  // What the sections show.
  std::pair<int64_t, int64_t> weekFixes() const;  // (this week, the week before)
  int64_t total(const std::string& key) const;    // "fixes" or "taps"
  std::vector<Confusion> topConf() const;
  std::string arrow(const std::string& key) const;
  std::vector<std::string> reached() const;
  int64_t at() const;
  std::string date() const;
  const std::vector<std::string>& keyRows() const;
  std::string waitingText() const;

  // The lines the sections show, built from the values above.
  std::string headline() const;      // "오타 100개 리포트 · 2026-01-01"
  std::string nextLine() const;      // "다음 리포트는 오타 200개 때 올라와요"
  std::string weekThisText() const;  // "12개"
  std::string weekBeforeText() const;
  std::string totalsLine() const;
  static std::string confusionLabel(const Confusion& c) { return c.target + " 치려다 " + c.typed; }
  static std::string confusionCount(const Confusion& c) { return std::to_string(c.count) + "번"; }

  // The banner switch.
  bool toastOn() const { return toastOn_; }
  void setToastOn(bool on);

  // The wipe button.
  std::string wipeLabel() const;
  bool wipeEnabled() const { return !didReset_; }
  bool armed() const { return armed_; }
  bool askReset() const { return askReset_; }
  bool didReset() const { return didReset_; }
  void pressWipe();
  void confirmReset();  // the app's dialog: "초기화"
  void cancelReset();   // the app's dialog: "취소"
  void close() const {
    if (onClose_) onClose_();
  }

 private:
  const ThemeStore& store_;
  const MainQueue& clock_;
  std::shared_ptr<const DayFormatter> days_;
  bool inKeyboard_;
  std::string progress_;
  std::function<void()> onClose_, onReset_;
  bool english_ = false;
  bool armed_ = false;
  bool toastOn_ = true;
  bool askReset_ = false;
  bool didReset_ = false;
  std::optional<nlohmann::json> report_;
};

}  // namespace fumblo
