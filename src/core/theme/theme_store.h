#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/main_queue.h"
#include "platform/preference_suite.h"
#include "theme/cap_shape.h"

namespace fumblo {

// The settings both programs share: theme, cap shape, report snapshot, reset
// request and banner switch. Holds no state: every operation opens the suites
// afresh, writes each value with one timestamp to every suite it can open and
// reads back the value with the newest timestamp.
class ThemeStore {
 public:
  static inline const std::string kTheme = "fe.theme";
  static inline const std::string kCap = "fe.cap";
  static inline const std::string kReport = "fe.report";
  static inline const std::string kResetAt = "fe.resetAt";
  static inline const std::string kToastOff = "fe.toastOff";
  // The smart picker is on (off: the designed picker decides the keys).
  static inline const std::string kSmartPick = "fe.smartPick";
  // Holding a key of the top letter row types its digit.
  static inline const std::string kDigitHold = "fe.digitHold";
  static inline const std::string kStampSuffix = "TS";

  ThemeStore(Preferences& preferences, const MainQueue& clock) : preferences_(preferences), clock_(clock) {}

  std::string currentId() const;
  // The stored cap shape; an id no shape has is drawn as jelly, and read so.
  CapShape capId() const;
  void save(const std::string& themeId) const;
  void saveCap(CapShape cap) const;
  bool flag(const std::string& key) const;  // `bool` in the shared vocabulary
  void setFlag(const std::string& key, bool value) const;
  void saveReport(const Bytes& report) const;
  // The stored report when it is a JSON object, else nothing.
  std::optional<nlohmann::json> loadReport() const;
  void requestReset() const;
  double resetStamp() const;

  // The program's own suite first, then the shared suites that open.
  std::vector<std::shared_ptr<PreferenceSuite>> suites() const;
  // The shared suite names to try, without duplicates.
  std::vector<std::string> candidateNames() const;

 private:
  std::string newestString(const std::string& key, const std::string& fallback) const;
  void writeEverywhere(const std::string& key, const PreferenceValue& value) const;

  Preferences& preferences_;
  const MainQueue& clock_;
};

}  // namespace fumblo
