// The stored report on arbitrary bytes: loadReport gives an object or nothing.
#include <cstdlib>

#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "theme/theme_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fumblo::ManualQueue clock;
  fumblo::MemoryPreferences preferences;
  const fumblo::ThemeStore store(preferences, clock);
  store.saveReport(fumblo::Bytes(data, data + size));
  const auto report = store.loadReport();
  if (report && !report->is_object()) std::abort();
  return 0;
}
