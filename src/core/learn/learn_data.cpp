/*
 * Turns the learned record into JSON bytes and back, and joins the versions that two processes
 * hold of it. Reading starts from a default LearnData and fills it through small readers that
 * clamp or reject one value at a time, so a damaged member does not spoil its neighbours. Members
 * with unknown names travel as text in extras and go under the known ones on writing. Merging
 * takes three records: the change from base to mine is applied on top of stored.
 */
#include "learn/learn_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace fumblo {
namespace {

using nlohmann::json;

// Decoding and merging share these limits, so a step added in a merge cannot push a value past
// what the decoder accepts.
constexpr double kOffsetLimit = 0.35;
constexpr double kSpreadLimit = 0.5;
// Day keys sort by date, so erasing from the front of the map drops the oldest days first.
constexpr size_t kMaxDays = 70;

// Holds the names that encodeLearnData writes itself. A name missing here would also be copied
// into extras, and an optional member cleared later would come back from there on the next save.
const std::set<std::string>& knownMembers() {
  static const std::set<std::string> names{"off",        "conf",      "spread",  "dirH",    "dirV",    "taps",
                                           "learned",    "fixes",     "fixOn",   "daily",   "tapsEn",  "fixesEn",
                                           "installDay", "countDone", "dayDone", "reached", "reportAt"};
  return names;
}

bool finite(double v) { return std::isfinite(v); }

// A counter: an integer, clamped to 0 .. the largest signed 64-bit value.
std::optional<int64_t> counter(const json& value) {
  // The unsigned test comes first because the library counts unsigned values as integers too, and
  // reading 9223372036854775808 as signed would not keep its value. Here it becomes
  // 9223372036854775807, while -5 becomes 0 and 3.0, a float, gives nothing.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    return v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                          : static_cast<int64_t>(v);
  }
  if (value.is_number_integer()) return std::max<int64_t>(value.get<int64_t>(), 0);
  return std::nullopt;
}

std::optional<double> bounded(const json& value, double low, double high) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  if (!finite(v)) return std::nullopt;
  return std::clamp(v, low, high);
}

// A null member counts as missing, and a value that is not an object has no members, so callers
// need not check first. The pointer leads into the given object and lives only as long as it does.
const json* memberOf(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// A missing or unreadable counter leaves the field at the value it had.
void readCounter(const json& root, const char* name, int64_t& field) {
  if (const json* v = memberOf(root, name)) {
    if (const auto c = counter(*v)) field = *c;
  }
}

// Unlike the plain form, a member that is present but unreadable empties the field.
void readCounter(const json& root, const char* name, std::optional<int64_t>& field) {
  if (const json* v = memberOf(root, name)) field = counter(*v);
}

// An offset is taken whole or not at all: without a readable dx, dy and n the entry is dropped. A
// dx of 0.5 is kept as 0.35.
std::optional<KeyOffset> offset(const json& entry) {
  const json* dx = memberOf(entry, "dx");
  const json* dy = memberOf(entry, "dy");
  const json* n = memberOf(entry, "n");
  if (!dx || !dy || !n) return std::nullopt;
  const auto x = bounded(*dx, -kOffsetLimit, kOffsetLimit);
  const auto y = bounded(*dy, -kOffsetLimit, kOffsetLimit);
  const auto count = counter(*n);
  if (!x || !y || !count) return std::nullopt;
  return KeyOffset{*x, *y, *count};
}

}  // namespace

std::optional<Bytes> encodeLearnData(const LearnData& data) {
  if (!finite(data.spread.vx) || !finite(data.spread.vy)) return std::nullopt;
  json out = json::object();
  // The extras go in first so that the known members written below replace any of the same name.
  // Text that does not parse is passed over without an exception.
  if (!data.extras.empty()) {
    const json extras = json::parse(data.extras, nullptr, false);
    if (extras.is_object()) out = extras;
  }
  json off = json::object();
  for (const auto& [key, o] : data.off) {
    // The JSON library writes a non-finite number as null, which would read back as a missing
    // member and lose the whole entry, so encoding stops instead.
    if (!finite(o.dx) || !finite(o.dy)) return std::nullopt;
    off[key] = {{"dx", o.dx}, {"dy", o.dy}, {"n", o.n}};
  }
  out["off"] = off;
  out["conf"] = json(data.conf);
  out["spread"] = {{"vx", data.spread.vx}, {"vy", data.spread.vy}, {"n", data.spread.n}};
  out["dirH"] = data.dirH;
  out["dirV"] = data.dirV;
  out["taps"] = data.taps;
  out["learned"] = data.learned;
  out["fixes"] = data.fixes;
  out["fixOn"] = data.fixOn;
  // Optional members are written only when set, so that an unset one is still unset after a round
  // trip.
  if (data.daily) {
    json daily = json::object();
    for (const auto& [day, tally] : *data.daily) daily[day] = tally;
    out["daily"] = daily;
  }
  if (data.tapsEn) out["tapsEn"] = *data.tapsEn;
  if (data.fixesEn) out["fixesEn"] = *data.fixesEn;
  if (data.installDay) out["installDay"] = *data.installDay;
  if (data.countDone) out["countDone"] = *data.countDone;
  if (data.dayDone) out["dayDone"] = *data.dayDone;
  if (data.reached) out["reached"] = *data.reached;
  if (data.reportAt) out["reportAt"] = *data.reportAt;
  try {
    const std::string text = out.dump();
    return Bytes(text.begin(), text.end());
  } catch (const json::exception&) {
    return std::nullopt;  // a key that is not valid UTF-8
  }
}

std::optional<LearnData> decodeLearnData(const Bytes& bytes) {
  // With exceptions turned off, malformed bytes give a discarded value, which is not an object and
  // fails the next test.
  const json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!root.is_object()) return std::nullopt;
  LearnData data;
  if (const json* off = memberOf(root, "off"); off && off->is_object()) {
    for (const auto& [key, entry] : off->items()) {
      if (const auto o = offset(entry)) data.off[key] = *o;
    }
  }
  if (const json* conf = memberOf(root, "conf"); conf && conf->is_object()) {
    for (const auto& [key, count] : conf->items()) {
      if (const auto c = counter(count)) data.conf[key] = *c;
    }
  }
  if (const json* spread = memberOf(root, "spread")) {
    // A value that is no number keeps the default scatter; a negative one becomes 0.
    if (const json* vx = memberOf(*spread, "vx"))
      data.spread.vx = bounded(*vx, 0, kSpreadLimit).value_or(data.spread.vx);
    if (const json* vy = memberOf(*spread, "vy"))
      data.spread.vy = bounded(*vy, 0, kSpreadLimit).value_or(data.spread.vy);
    readCounter(*spread, "n", data.spread.n);
  }
  readCounter(root, "dirH", data.dirH);
  readCounter(root, "dirV", data.dirV);
  readCounter(root, "taps", data.taps);
  readCounter(root, "learned", data.learned);
  readCounter(root, "fixes", data.fixes);
  if (const json* fixOn = memberOf(root, "fixOn"); fixOn && fixOn->is_boolean()) data.fixOn = fixOn->get<bool>();
  if (const json* daily = memberOf(root, "daily"); daily && daily->is_object()) {
    // An empty object still sets daily to an empty map, which differs from a record without the
    // member.
    std::map<std::string, DayTally> days;
    for (const auto& [day, counts] : daily->items()) {
      if (!counts.is_array()) continue;
      // This system always writes four counters; a shorter or longer entry
      // from elsewhere keeps what fits and counts the rest as 0.
      DayTally tally{};
      bool good = true;
      for (size_t i = 0; i < counts.size() && i < tally.size(); ++i) {
        const auto c = counter(counts[i]);
        // One unreadable counter among the first four drops the whole day: [5, "x", 0, 0] is
        // skipped, while [5, -2] reads as [5, 0, 0, 0].
        good = good && c.has_value();
        if (c) tally[i] = *c;
      }
      if (good) days[day] = tally;
    }
    data.daily = std::move(days);
  }
  readCounter(root, "tapsEn", data.tapsEn);
  readCounter(root, "fixesEn", data.fixesEn);
  readCounter(root, "countDone", data.countDone);
  readCounter(root, "dayDone", data.dayDone);
  readCounter(root, "reportAt", data.reportAt);
  if (const json* day = memberOf(root, "installDay"); day && day->is_string()) {
    data.installDay = day->get<std::string>();
  }
  if (const json* reached = memberOf(root, "reached"); reached && reached->is_array()) {
    std::vector<std::string> tags;
    for (const json& tag : *reached) {
      if (tag.is_string()) tags.push_back(tag.get<std::string>());
    }
    data.reached = std::move(tags);
  }
  json extras = json::object();
  for (const auto& [name, value] : root.items()) {
    if (!knownMembers().count(name)) extras[name] = value;
  }
  // Strings that came through the parser are valid UTF-8, so this dump needs no handler like the
  // one in encodeLearnData.
  if (!extras.empty()) data.extras = extras.dump();
  return data;
}

namespace {

// stored + (mine - base), saturating, never below 0.
int64_t mergeCount(int64_t stored, int64_t base, int64_t mine) {
  // With stored 10 and base 7, mine 9 gives 12 and mine 5 gives 8. If nobody else has saved, mine
  // is the answer as it stands.
  if (stored == base) return mine;
  if (mine >= base) return addCount(stored, mine - base);
  return addCount(stored, -std::min(base - mine, std::numeric_limits<int64_t>::max()));
}

// An unset value counts as 0, but three unset ones stay unset, so merging does not create the
// member.
std::optional<int64_t> mergeCount(const std::optional<int64_t>& stored, const std::optional<int64_t>& base,
                                  const std::optional<int64_t>& mine) {
  if (!stored && !base && !mine) return std::nullopt;
  return mergeCount(stored.value_or(0), base.value_or(0), mine.value_or(0));
}

// Returning mine when stored has not moved avoids the rounding of adding a difference. Otherwise
// stored 0.34, base 0.10 and mine 0.20 make 0.44, held to 0.35 for an offset.
double mergeStep(double stored, double base, double mine, double low, double high) {
  if (stored == base) return mine;
  return std::clamp(stored + (mine - base), low, high);
}

std::optional<int64_t> higher(const std::optional<int64_t>& a, const std::optional<int64_t>& b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

template <class Value>
const Value* find(const std::map<std::string, Value>& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Starting from stored keeps its extras and the entries that mine lacks; absence in mine deletes
// nothing. Learner takes the result as both its data and its next base, so a step is not added
// twice.
LearnData mergeLearnData(const LearnData& stored, const LearnData& base, const LearnData& mine) {
  LearnData out = stored;
  for (const auto& [key, o] : mine.off) {
    // A key that base lacks starts from a zero offset, so all that was learned on it counts as
    // this process's step.
    const KeyOffset b = find(base.off, key) ? *find(base.off, key) : KeyOffset{};
    if (o == b) continue;  // this process did not move it
    const KeyOffset s = find(stored.off, key) ? *find(stored.off, key) : KeyOffset{};
    out.off[key] = KeyOffset{mergeStep(s.dx, b.dx, o.dx, -kOffsetLimit, kOffsetLimit),
                             mergeStep(s.dy, b.dy, o.dy, -kOffsetLimit, kOffsetLimit), mergeCount(s.n, b.n, o.n)};
  }
  for (const auto& [key, count] : mine.conf) {
    const int64_t b = find(base.conf, key) ? *find(base.conf, key) : 0;
    if (count == b) continue;
    out.conf[key] = mergeCount(find(stored.conf, key) ? *find(stored.conf, key) : 0, b, count);
  }
  if (mine.spread != base.spread) {
    out.spread.vx = mergeStep(stored.spread.vx, base.spread.vx, mine.spread.vx, 0, kSpreadLimit);
    out.spread.vy = mergeStep(stored.spread.vy, base.spread.vy, mine.spread.vy, 0, kSpreadLimit);
    out.spread.n = mergeCount(stored.spread.n, base.spread.n, mine.spread.n);
  }
  out.dirH = mergeCount(stored.dirH, base.dirH, mine.dirH);
  out.dirV = mergeCount(stored.dirV, base.dirV, mine.dirV);
  out.taps = mergeCount(stored.taps, base.taps, mine.taps);
  out.learned = mergeCount(stored.learned, base.learned, mine.learned);
  out.fixes = mergeCount(stored.fixes, base.fixes, mine.fixes);
  // The switch follows mine only if it was changed here; otherwise another process's choice
  // stands.
  if (mine.fixOn != base.fixOn) out.fixOn = mine.fixOn;
  out.tapsEn = mergeCount(stored.tapsEn, base.tapsEn, mine.tapsEn);
  out.fixesEn = mergeCount(stored.fixesEn, base.fixesEn, mine.fixesEn);
  if (mine.daily) {
    static const std::map<std::string, DayTally> kNone;
    const auto& baseDays = base.daily ? *base.daily : kNone;
    // This refers to the map inside out, which begins as the stored one. Each day is visited once,
    // so the tally read below is still the stored tally when it is merged.
    auto& days = out.daily ? *out.daily : out.daily.emplace();
    for (const auto& [day, tally] : *mine.daily) {
      const DayTally b = find(baseDays, day) ? *find(baseDays, day) : DayTally{};
      // Without this skip, an unchanged day that another process had already trimmed would return
      // as four zeros.
      if (tally == b) continue;
      const DayTally s = find(days, day) ? *find(days, day) : DayTally{};
      DayTally merged{};
      for (size_t i = 0; i < merged.size(); ++i) merged[i] = mergeCount(s[i], b[i], tally[i]);
      days[day] = merged;
    }
    while (days.size() > kMaxDays) days.erase(days.begin());
  }
  // The stored install day wins, so a process that starts later cannot move it.
  if (!out.installDay) out.installDay = mine.installDay;
  // The higher mark needs no base, and merging the same record again changes nothing.
  out.countDone = higher(stored.countDone, mine.countDone);
  out.dayDone = higher(stored.dayDone, mine.dayDone);
  out.reportAt = higher(stored.reportAt, mine.reportAt);
  if (mine.reached) {
    auto& tags = out.reached ? *out.reached : out.reached.emplace();
    for (const auto& tag : *mine.reached) {
      // Stored tags keep their order, and new ones are appended once each.
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    }
  }
  return out;
}

}  // namespace fumblo
