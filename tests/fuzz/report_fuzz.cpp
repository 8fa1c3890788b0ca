// The stored report on arbitrary bytes: loadReport gives an object or
// nothing, and the report screen describes it in both languages, every
// section with rows.
#include <cstdlib>
#include <memory>

#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "report/report_model.h"
#include "report/report_screen.h"
#include "theme/theme_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fumblo::ManualQueue clock;
  fumblo::MemoryPreferences preferences;
  const fumblo::ThemeStore store(preferences, clock);
  store.saveReport(fumblo::Bytes(data, data + size));
  const auto report = store.loadReport();
  if (report && !report->is_object()) std::abort();
  static const auto days = std::make_shared<const fumblo::DayFormatter>("UTC");
  fumblo::ReportModel model(store, clock, days, true);
  for (const bool english : {false, true}) {
    model.setEnglish(english);
    for (const auto& section : fumblo::reportScreen(model).sections) {
      if (section.rows.empty()) std::abort();
    }
  }
  return 0;
}
