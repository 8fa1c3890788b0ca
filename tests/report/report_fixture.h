#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "learn/day_formatter.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "report/report_model.h"
#include "theme/theme_store.h"

namespace fumblo {

// A stored report snapshot and the report screen model that reads it, on a
// virtual clock at 2024-03-10T10:00:00Z in UTC.
class ReportFixture : public ::testing::Test {
 protected:
  void store(const nlohmann::json& report) {
    const std::string text = report.dump();
    themeStore.saveReport(Bytes(text.begin(), text.end()));
  }
  ReportModel app() { return ReportModel(themeStore, clock, days, false); }

  ManualQueue clock{1710064800.0};
  MemoryPreferences preferences;
  ThemeStore themeStore{preferences, clock};
  std::shared_ptr<const DayFormatter> days = std::make_shared<const DayFormatter>("UTC");
};

}  // namespace fumblo
