/*
 * Turns the learned typing data into JSON bytes and back, with nullopt for whatever does not fit.
 * The decoder reads through small checking helpers that throw BadRecord, and decodeLearnData()
 * catches it, so one wrong member rejects the whole record. The members from "off" to "fixOn" are
 * required; the rest may be missing, and the encoder leaves them out when they are unset. A change
 * to a name or type has to be made in both functions.
 */
#include "learn/learn_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace fumblo {
namespace {

using nlohmann::json;

// Thrown inside decoding only, to abandon a record that does not fit.
struct BadRecord {};

// Returns a reference into the parsed tree, so the result is good only while the root lives.
const json& member(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) throw BadRecord{};
  return *it;
}

// Accepts only numbers written as integers: 3 passes, 3.0 is rejected.
int64_t integer(const json& value) {
  if (!value.is_number_integer()) throw BadRecord{};
  return value.get<int64_t>();
}

// Accepts both forms, so 1 and 1.0 read the same.
double number(const json& value) {
  if (!value.is_number()) throw BadRecord{};
  return value.get<double>();
}

// Hands its argument back so that the check can wrap a lookup inside an expression.
const json& object(const json& value) {
  if (!value.is_object()) throw BadRecord{};
  return value;
}

// An optional member: missing or null reads as absent.
const json* optionalMember(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

std::optional<Bytes> encodeLearnData(const LearnData& data) {
  // JSON has no NaN or infinity; the library would write null, which number() rejects on reading.
  // Refusing here avoids storing a record that cannot be read back.
  if (!finite(data.spread.vx) || !finite(data.spread.vy)) return std::nullopt;
  // Made an object explicitly, because a default json value is null and an empty map would then
  // fail the decoder's object() check.
  json off = json::object();
  for (const auto& [key, o] : data.off) {
    if (!finite(o.dx) || !finite(o.dy)) return std::nullopt;
    off[key] = {{"dx", o.dx}, {"dy", o.dy}, {"n", o.n}};
  }
  json out = {
      {"off", off},
      {"conf", json(data.conf)},
      {"spread", {{"vx", data.spread.vx}, {"vy", data.spread.vy}, {"n", data.spread.n}}},
      {"dirH", data.dirH},
      {"dirV", data.dirV},
      {"taps", data.taps},
      {"learned", data.learned},
      {"fixes", data.fixes},
      {"fixOn", data.fixOn},
  };
  if (data.daily) {
    // A present but empty map is written as {}, so it reads back as present and not as absent.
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
  // With exceptions off, malformed input yields a discarded value, which is not an object and ends
  // at the next line.
  const json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!root.is_object()) return std::nullopt;
  try {
    // Filled step by step but returned only at the end, so a throw halfway never exposes partial
    // data.
    LearnData data;
    for (const auto& [key, entry] : object(member(root, "off")).items()) {
      object(entry);
      data.off[key] = KeyOffset{number(member(entry, "dx")), number(member(entry, "dy")),
                                integer(member(entry, "n"))};
    }
    for (const auto& [key, count] : object(member(root, "conf")).items()) {
      data.conf[key] = integer(count);
    }
    const json& spread = object(member(root, "spread"));
    data.spread = Spread{number(member(spread, "vx")), number(member(spread, "vy")),
                         integer(member(spread, "n"))};
    data.dirH = integer(member(root, "dirH"));
    data.dirV = integer(member(root, "dirV"));
    data.taps = integer(member(root, "taps"));
    data.learned = integer(member(root, "learned"));
    data.fixes = integer(member(root, "fixes"));
    const json& fixOn = member(root, "fixOn");
    if (!fixOn.is_boolean()) throw BadRecord{};
    data.fixOn = fixOn.get<bool>();

    if (const json* daily = optionalMember(root, "daily")) {
      std::map<std::string, DayTally> days;
      for (const auto& [day, counts] : object(*daily).items()) {
        if (!counts.is_array()) throw BadRecord{};
        // This system always writes four counters; a shorter or longer entry
        // from elsewhere keeps what fits and counts the rest as 0.
        DayTally tally{};
        // With four counters, [5, 2] becomes 5, 2, 0, 0. Entries past the fourth are not even
        // checked for type.
        for (size_t i = 0; i < counts.size() && i < tally.size(); ++i) tally[i] = integer(counts[i]);
        days[day] = tally;
      }
      data.daily = std::move(days);
    }
    // Missing or null leaves the field unset, but a present value of the wrong type throws and
    // drops the whole record.
    const auto optionalInteger = [&](const char* name, std::optional<int64_t>& field) {
      if (const json* v = optionalMember(root, name)) field = integer(*v);
    };
    optionalInteger("tapsEn", data.tapsEn);
    optionalInteger("fixesEn", data.fixesEn);
    optionalInteger("countDone", data.countDone);
    optionalInteger("dayDone", data.dayDone);
    optionalInteger("reportAt", data.reportAt);
    if (const json* day = optionalMember(root, "installDay")) {
      if (!day->is_string()) throw BadRecord{};
      data.installDay = day->get<std::string>();
    }
    if (const json* reached = optionalMember(root, "reached")) {
      if (!reached->is_array()) throw BadRecord{};
      std::vector<std::string> tags;
      for (const json& tag : *reached) {
        if (!tag.is_string()) throw BadRecord{};
        tags.push_back(tag.get<std::string>());
      }
      data.reached = std::move(tags);
    }
    return data;
  } catch (const BadRecord&) {
    return std::nullopt;
  } catch (const json::exception&) {
    // Errors raised by the JSON library itself end the same way as a BadRecord.
    return std::nullopt;
  }
}

}  // namespace fumblo
