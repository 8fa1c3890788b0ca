// The report snapshot: published every hundred fixes into the shared settings.
#include <cmath>
#include <nlohmann/json.hpp>

#include "learn/learner.h"
#include "theme/theme_store.h"

namespace fumblo {

namespace {
constexpr int64_t kReportStep = 100;
constexpr int64_t kReportMinSteps = 5;  // offsets learned fewer times are left out
}  // namespace

// Missing English fixes count as 0.
int64_t Learner::fixTotal() const { return addCount(data.fixes, data.fixesEn.value_or(0)); }

std::optional<int64_t> Learner::publishReportIfDue(const ThemeStore& store) {
  const int64_t total = fixTotal();
  if (total < kReportStep) return std::nullopt;
  // Integer division rounds down to a full hundred: 257 gives 200. With 200 already marked,
  // nothing more is due until 300.
  const int64_t m = total / kReportStep * kReportStep;
  if (data.reportAt && *data.reportAt >= m) return std::nullopt;
  data.reportAt = m;
  // The mark is already set here, so each hundred is tried once, and it is returned whether or not
  // a report could be built.
  if (const auto report = reportData(m)) store.saveReport(*report);
  return m;
}

std::optional<Bytes> Learner::reportData(int64_t at) const {
  using nlohmann::json;
  json daily = json::object();
  if (data.daily) {
    for (const auto& [day, tally] : *data.daily) daily[day] = tally;
  }
  json off = json::object();
  for (const auto& [key, offset] : data.off) {
    // Becomes an array [dx, dy, n]; the first element is a number, so the library does not read
    // the braces as a name and value.
    if (offset.n >= kReportMinSteps) off[key] = {offset.dx, offset.dy, static_cast<double>(offset.n)};
  }
  const json report = {
      {"at", at},
      {"date", today()},
      {"taps", {data.taps, data.tapsEn.value_or(0)}},
      {"fixes", {data.fixes, data.fixesEn.value_or(0)}},
      {"daily", daily},
      {"conf", json(data.conf)},
      {"off", off},
      {"reached", data.reached.value_or(std::vector<std::string>{})},
      {"install", data.installDay.value_or("")},
  };
  try {
    // A non-finite offset cannot be written as JSON: no report then.
    for (const auto& [key, offset] : data.off) {
      // Checked by hand because the library would write NaN as null without throwing. This covers
      // offsets too rarely learned to be included as well.
      if (!std::isfinite(offset.dx) || !std::isfinite(offset.dy)) return std::nullopt;
    }
    const std::string text = report.dump();
    return Bytes(text.begin(), text.end());
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace fumblo
