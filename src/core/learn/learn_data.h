#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/preference_suite.h"

namespace fumblo {

// The learned average touch position on one key, relative to its centre, in
// units of the key's width (dx, positive right) and height (dy, positive down).
struct KeyOffset {
  double dx = 0;
  double dy = 0;
  int64_t n = 0;
  bool operator==(const KeyOffset&) const = default;
};

// How widely touches scatter around the learned offsets, over all keys.
struct Spread {
  double vx = 0.06;
  double vy = 0.06;
  int64_t n = 0;
  bool operator==(const Spread&) const = default;
};

// Per-day tallies: [Korean taps, Korean fixes, English taps, English fixes].
using DayTally = std::array<int64_t, 4>;

// Everything the keyboard has learned about its user's thumb. Counters and
// offsets only: nothing typed is kept here.
struct LearnData {
  std::map<std::string, KeyOffset> off;
  std::map<std::string, int64_t> conf;  // "deleted>retyped" -> count
  Spread spread;
  int64_t dirH = 0;
  int64_t dirV = 0;
  int64_t taps = 0;
  int64_t learned = 0;
  int64_t fixes = 0;
  bool fixOn = true;
  std::optional<std::map<std::string, DayTally>> daily;
  std::optional<int64_t> tapsEn;
  std::optional<int64_t> fixesEn;
  std::optional<std::string> installDay;
  std::optional<int64_t> countDone;
  std::optional<int64_t> dayDone;
  std::optional<std::vector<std::string>> reached;
  std::optional<int64_t> reportAt;
  // Members this version does not know (written by a newer one), as a JSON
  // object text, written back unchanged; empty when there are none.
  std::string extras;

  bool operator==(const LearnData&) const = default;
};

// The stored JSON form. Encoding fails (nothing) on a non-finite float.
// Decoding fails only when the bytes are not a JSON object; otherwise every
// member that reads is kept and only a missing or bad one takes its fresh
// value: counters out of range are clamped (never below 0), offsets and
// scatter are held to their ranges, a bad map entry or day is skipped.
std::optional<Bytes> encodeLearnData(const LearnData& data);
std::optional<LearnData> decodeLearnData(const Bytes& bytes);

// Folds one process's learning into the stored record: `mine` is what this
// process holds now, `base` what it last read or wrote, `stored` what the
// store holds now (another process may have saved meanwhile). Counters and
// tallies add this process's increments, offsets and scatter move by its
// steps, maps join, milestones keep the higher mark.
LearnData mergeLearnData(const LearnData& stored, const LearnData& base, const LearnData& mine);

}  // namespace fumblo

namespace fumblo {

// Counter arithmetic that saturates instead of wrapping, and never goes below 0.
inline int64_t addCount(int64_t count, int64_t by) {
  int64_t out = 0;
  if (__builtin_add_overflow(count, by, &out)) out = by > 0 ? INT64_MAX : 0;
  return out < 0 ? 0 : out;
}

}  // namespace fumblo
