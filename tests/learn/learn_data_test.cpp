/*
 * Pins down how the learned record survives storage: read from JSON bytes, written back, and
 * merged with what another program saved. The decoding tests start from one full record, change
 * its JSON, decode it and look at the struct, or encode it again and compare. Damage costs only
 * the part it touches, while text that is no JSON object gives no record at all. Merging needs
 * three records, because a program's own changes are the difference between what it holds and the
 * base it started from.
 */
#include "learn/learn_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace fumblo {
namespace {

using nlohmann::json;

// fixOn is false here since a fresh record has true, so a value lost on the way shows up.
json fullRecord() {
  return json::parse(R"({
    "off": {"ㅂ": {"dx": 0.1, "dy": -0.05, "n": 3}},
    "conf": {"ㅂ>ㅈ": 2},
    "spread": {"vx": 0.05, "vy": 0.07, "n": 12},
    "dirH": 1, "dirV": 2, "taps": 30, "learned": 3, "fixes": 4, "fixOn": false,
    "daily": {"2026-01-01": [1, 2, 3, 4]},
    "tapsEn": 5, "fixesEn": 6, "installDay": "2026-01-01", "countDone": 22, "dayDone": 22,
    "reached": ["c22", "d22"], "reportAt": 100
  })");
}

Bytes bytes(const json& j) {
  const std::string s = j.dump();
  return Bytes(s.begin(), s.end());
}

TEST(LearnData, DecodesAFullRecordAndRoundTrips) {
  const auto data = decodeLearnData(bytes(fullRecord()));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->fixOn);
  EXPECT_EQ(data->off.at("ㅂ"), (KeyOffset{0.1, -0.05, 3}));
  EXPECT_EQ(data->daily->at("2026-01-01"), (DayTally{1, 2, 3, 4}));
  EXPECT_EQ(data->reached, (std::vector<std::string>{"c22", "d22"}));
  const auto encoded = encodeLearnData(*data);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(decodeLearnData(*encoded), data);
}

TEST(LearnData, AbsentOptionalsStayAbsentAndAreNeverNull) {
  json record = fullRecord();
  for (const char* name : {"daily", "tapsEn", "fixesEn", "installDay", "countDone", "dayDone", "reached", "reportAt"}) {
    record.erase(name);
  }
  record["reportAt"] = nullptr;  // null reads as absent too
  const auto data = decodeLearnData(bytes(record));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->daily || data->tapsEn || data->fixesEn || data->installDay || data->countDone || data->dayDone ||
               data->reached || data->reportAt);
  const auto encoded = encodeLearnData(*data);
  const json written = json::parse(encoded->begin(), encoded->end());
  EXPECT_FALSE(written.contains("reportAt"));
  EXPECT_FALSE(written.contains("daily"));
  // The nine left are off, conf, spread, dirH, dirV, taps, learned, fixes and fixOn, which are
  // written even when the optional members are absent.
  EXPECT_EQ(written.size(), 9u);
  EXPECT_EQ(decodeLearnData(*encoded), data);
}

// How much is lost depends on the place: spread keeps vx when n is missing, but an offset without
// dy goes as a whole, and the reached list or the day map loses just the bad entry. Numbers of the
// wrong kind are not converted, so 1.5 and "40" both read as 0.
TEST(LearnData, ABadMemberTakesItsFreshValueAndEverythingElseIsKept) {
  struct Damage {
    const char* what;
    std::function<void(json&)> damage;
    std::function<bool(const LearnData&)> defaulted;
  };
  const std::vector<Damage> damages{
      {"no fixOn", [](json& j) { j.erase("fixOn"); }, [](const LearnData& d) { return d.fixOn; }},
      {"no spread", [](json& j) { j.erase("spread"); }, [](const LearnData& d) { return d.spread == Spread{}; }},
      {"spread without n", [](json& j) { j["spread"].erase("n"); },
       [](const LearnData& d) { return d.spread.n == 0 && d.spread.vx == 0.05; }},
      {"offset without dy", [](json& j) { j["off"]["ㅂ"].erase("dy"); },
       [](const LearnData& d) { return d.off.empty(); }},
      {"fixes as text", [](json& j) { j["fixes"] = "40"; }, [](const LearnData& d) { return d.fixes == 0; }},
      {"fixes as float", [](json& j) { j["fixes"] = 1.5; }, [](const LearnData& d) { return d.fixes == 0; }},
      {"fixOn as number", [](json& j) { j["fixOn"] = 1; }, [](const LearnData& d) { return d.fixOn; }},
      {"conf as array", [](json& j) { j["conf"] = json::array(); }, [](const LearnData& d) { return d.conf.empty(); }},
      {"reached of numbers",
       [](json& j) {
         j["reached"] = {1, "c22"};
       },
       [](const LearnData& d) { return d.reached == std::vector<std::string>{"c22"}; }},
      {"installDay as number", [](json& j) { j["installDay"] = 20260101; },
       [](const LearnData& d) { return !d.installDay; }},
      {"one bad day",
       [](json& j) {
         // A day counts only with four whole numbers, so this one is dropped and 2026-01-01 stays.
         j["daily"]["2026-01-02"] = {1, "x", 3, 4};
       },
       [](const LearnData& d) { return d.daily->size() == 1 && d.daily->count("2026-01-01"); }},
  };
  for (const auto& [what, damage, defaulted] : damages) {
    json record = fullRecord();
    damage(record);
    const auto data = decodeLearnData(bytes(record));
    ASSERT_TRUE(data) << what;
    EXPECT_TRUE(defaulted(*data)) << what;
    // The untouched members survive.
    EXPECT_EQ(data->taps, 30) << what;
    EXPECT_EQ(data->tapsEn, 5) << what;
    EXPECT_EQ(data->dayDone, 22) << what;
  }
  for (const std::string text : {"", "not json", "[]", "{\"off\":"}) {
    // Giving no record, rather than a fresh one, lets the caller tell unreadable bytes from an
    // empty history; [] is valid JSON but no object.
    EXPECT_FALSE(decodeLearnData(Bytes(text.begin(), text.end()))) << text;
  }
}

TEST(LearnData, OutOfRangeValuesAreClampedWhenRead) {
  json record = fullRecord();
  record["fixes"] = std::numeric_limits<uint64_t>::max();
  record["taps"] = -5;
  record["off"]["ㅂ"]["dx"] = 7.0;
  record["spread"]["vy"] = -1.0;
  const auto data = decodeLearnData(bytes(record));
  ASSERT_TRUE(data);
  // 2^64 - 1 does not fit a signed counter; a plain cast would turn it into -1.
  EXPECT_EQ(data->fixes, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(data->taps, 0);
  EXPECT_EQ(data->off.at("ㅂ").dx, 0.35);
  EXPECT_EQ(data->spread.vy, 0);
}

TEST(LearnData, MembersOfANewerVersionAreKeptOnSave) {
  json record = fullRecord();
  // The double braces make an object, {"curve": 3}, under a name the struct has no member for.
  record["shape"] = {{"curve", 3}};
  auto data = decodeLearnData(bytes(record));
  ASSERT_TRUE(data);
  data->fixes += 1;
  const auto encoded = encodeLearnData(*data);
  const json written = json::parse(encoded->begin(), encoded->end());
  EXPECT_EQ(written["shape"], record["shape"]);
  EXPECT_EQ(written["fixes"], 5);
}

TEST(LearnData, AMergeAddsThisProgramsChangesToWhatIsStored) {
  LearnData base;
  base.taps = 10;
  base.fixes = 4;
  base.off["ㅂ"] = {0.1, 0, 5};
  base.daily = std::map<std::string, DayTally>{{"2026-01-01", {10, 4, 0, 0}}};
  LearnData stored = base;  // another program learned meanwhile
  stored.taps = 15;
  stored.off["ㅂ"] = {0.15, 0, 6};
  stored.off["ㄴ"] = {-0.1, 0.05, 1};
  stored.conf["ㄱ>ㅅ"] = 2;
  stored.countDone = 22;
  LearnData mine = base;  // and so did this one
  mine.taps = 12;
  mine.fixes = 3;  // one fix taken back
  mine.off["ㅂ"] = {0.12, 0.02, 6};
  mine.conf["ㄱ>ㅅ"] = 1;
  (*mine.daily)["2026-01-01"] = {12, 3, 0, 0};
  mine.reached = std::vector<std::string>{"c22"};
  mine.countDone = 22;

  // Counts add this program's change to the stored value: taps 15 + (12 - 10) = 17 and fixes 4 +
  // (3 - 4) = 3. Offsets do the same: dx 0.15 + (0.12 - 0.1) = 0.17 and n 6 + (6 - 5) = 7.
  const LearnData merged = mergeLearnData(stored, base, mine);
  EXPECT_EQ(merged.taps, 17);
  EXPECT_EQ(merged.fixes, 3);
  EXPECT_NEAR(merged.off.at("ㅂ").dx, 0.17, 1e-12);
  EXPECT_NEAR(merged.off.at("ㅂ").dy, 0.02, 1e-12);
  EXPECT_EQ(merged.off.at("ㅂ").n, 7);
  EXPECT_EQ(merged.off.at("ㄴ"), stored.off.at("ㄴ"));
  EXPECT_EQ(merged.conf.at("ㄱ>ㅅ"), 3);
  EXPECT_EQ(merged.daily->at("2026-01-01"), (DayTally{12, 3, 0, 0}));
  // A milestone is no sum: 22 on both sides stays 22, not 44.
  EXPECT_EQ(merged.countDone, 22);
  EXPECT_EQ(merged.reached, (std::vector<std::string>{"c22"}));
  // Nothing stored meanwhile: the merge is this program's record exactly.
  EXPECT_EQ(mergeLearnData(base, base, mine), mine);
}

TEST(LearnData, NonFiniteFloatsCannotBeEncoded) {
  LearnData data;
  data.spread.vx = std::numeric_limits<double>::quiet_NaN();
  // JSON has no way to write NaN or infinity, so encoding gives nothing instead of bytes that
  // would not read back.
  EXPECT_FALSE(encodeLearnData(data));
  // Starting from a fresh record leaves the infinity as the only cause of the second refusal.
  data = LearnData();
  data.off["ㅂ"].dy = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(encodeLearnData(data));
}

TEST(LearnData, CountersSaturate) {
  EXPECT_EQ(addCount(0, -1), 0);
  EXPECT_EQ(addCount(5, -1), 4);
  // One more would overflow a signed 64-bit integer, which is undefined in C++, so the count stays
  // at the top.
  EXPECT_EQ(addCount(std::numeric_limits<int64_t>::max(), 1), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace fumblo
