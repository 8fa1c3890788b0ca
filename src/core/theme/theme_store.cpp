/*
 * Keeps settings in several preference suites at once and settles differences by timestamp.
 * Writers put the value and its stamp into every suite that opens; readers go through the same
 * suites and take the value with the newest stamp. A value stored without refreshing its stamp
 * could therefore lose to an older one elsewhere.
 */
#include "theme/theme_store.h"

#include <algorithm>

namespace fumblo {
namespace {

const std::string kKeyboardSuffix = ".keyboard";

}  // namespace

std::vector<std::string> ThemeStore::candidateNames() const {
  std::vector<std::string> names{preferences_.appGroupIdentifier()};
  if (auto bundle = preferences_.bundleIdentifier()) {
    // The keyboard's identifier is the app's plus ".keyboard": both name one group.
    if (bundle->size() >= kKeyboardSuffix.size() &&
        bundle->compare(bundle->size() - kKeyboardSuffix.size(), kKeyboardSuffix.size(), kKeyboardSuffix) == 0) {
      bundle->resize(bundle->size() - kKeyboardSuffix.size());
    }
    // With the bundle "a.b.keyboard" or "a.b" this yields "group.a.b", added only if it differs
    // from the app group's name.
    const std::string group = "group." + *bundle;
    if (std::find(names.begin(), names.end(), group) == names.end()) names.push_back(group);
  }
  return names;
}

std::vector<std::shared_ptr<PreferenceSuite>> ThemeStore::suites() const {
  // The order settles ties: readers replace their choice only for a strictly newer stamp, so the
  // program's own suite wins over shared ones with an equal stamp.
  std::vector<std::shared_ptr<PreferenceSuite>> out{preferences_.standard()};
  for (const std::string& name : candidateNames()) {
    if (auto suite = preferences_.suite(name)) out.push_back(std::move(suite));
  }
  return out;
}

std::string ThemeStore::newestString(const std::string& key, const std::string& fallback) const {
  // Starts below zero so that a value stamped 0 is still accepted. With stamps 10, 12 and 12 the
  // second suite's value is returned.
  double best = -1;
  std::string result = fallback;
  for (const auto& suite : suites()) {
    const double stamp = suite->doubleForKey(key + kStampSuffix);
    const auto value = suite->string(key);
    if (value && best < stamp) {
      result = *value;
      best = stamp;
    }
  }
  return result;
}

std::string ThemeStore::currentId() const { return newestString(kTheme, "default"); }

CapShape ThemeStore::capId() const {
  // The inner jelly covers a missing setting, the outer one a stored id that names no shape.
  return capShapeNamed(newestString(kCap, capShapeId(CapShape::jelly))).value_or(CapShape::jelly);
}

void ThemeStore::writeEverywhere(const std::string& key, const PreferenceValue& value) const {
  const double now = clock_.now();  // one stamp for every suite
  for (const auto& suite : suites()) {
    suite->set(key, value);
    suite->set(key + kStampSuffix, now);
  }
}

void ThemeStore::save(const std::string& themeId) const { writeEverywhere(kTheme, themeId); }

void ThemeStore::saveCap(CapShape cap) const { writeEverywhere(kCap, capShapeId(cap)); }

bool ThemeStore::flag(const std::string& key) const {
  double best = -1;
  bool result = false;
  for (const auto& suite : suites()) {
    // A suite without the key is skipped, so its stamp cannot outvote a stored value; if none has
    // it, the flag is false.
    if (!suite->object(key)) continue;
    const double stamp = suite->doubleForKey(key + kStampSuffix);
    if (best < stamp) {
      result = suite->boolForKey(key);
      best = stamp;
    }
  }
  return result;
}

void ThemeStore::setFlag(const std::string& key, bool value) const { writeEverywhere(key, value); }

void ThemeStore::saveReport(const Bytes& report) const { writeEverywhere(kReport, report); }

std::optional<nlohmann::json> ThemeStore::loadReport() const {
  double best = -1;
  std::optional<Bytes> chosen;
  for (const auto& suite : suites()) {
    const auto data = suite->data(kReport);
    const double stamp = suite->doubleForKey(kReport + kStampSuffix);
    if (data && best < stamp) {
      chosen = data;
      best = stamp;
    }
  }
  if (!chosen) return std::nullopt;
  // The last argument turns exceptions off: malformed data gives a discarded value, which is no
  // object and so ends as nothing. Older reports are not tried instead.
  auto parsed = nlohmann::json::parse(chosen->begin(), chosen->end(), nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

void ThemeStore::requestReset() const {
  // One reading serves as both the reset time and the report's stamp; theme, cap and flags stay as
  // they are.
  const double now = clock_.now();
  for (const auto& suite : suites()) {
    suite->set(kResetAt, now);
    suite->remove(kReport);
    suite->set(kReport + kStampSuffix, now);
  }
}

double ThemeStore::resetStamp() const {
  // The result is 0 when no suite holds a later reset time.
  double newest = 0;
  for (const auto& suite : suites()) newest = std::max(newest, suite->doubleForKey(kResetAt));
  return newest;
}

}  // namespace fumblo
