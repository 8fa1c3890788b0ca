#include "learn/learn_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace fumblo {
namespace {

using nlohmann::json;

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
  for (const char* name : {"daily", "tapsEn", "fixesEn", "installDay", "countDone", "dayDone",
                           "reached", "reportAt"}) {
    record.erase(name);
  }
  record["reportAt"] = nullptr;  // null reads as absent too
  const auto data = decodeLearnData(bytes(record));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->daily || data->tapsEn || data->fixesEn || data->installDay ||
               data->countDone || data->dayDone || data->reached || data->reportAt);
  const auto encoded = encodeLearnData(*data);
  const json written = json::parse(encoded->begin(), encoded->end());
  EXPECT_FALSE(written.contains("reportAt"));
  EXPECT_FALSE(written.contains("daily"));
  EXPECT_EQ(written.size(), 9u);
  EXPECT_EQ(decodeLearnData(*encoded), data);
}

TEST(LearnData, AnyBadRequiredMemberDiscardsTheRecord) {
  const std::vector<std::pair<const char*, std::function<void(json&)>>> damages{
      {"no fixOn", [](json& j) { j.erase("fixOn"); }},
      {"no spread", [](json& j) { j.erase("spread"); }},
      {"spread without n", [](json& j) { j["spread"].erase("n"); }},
      {"offset without dy", [](json& j) { j["off"]["ㅂ"].erase("dy"); }},
      {"taps as text", [](json& j) { j["taps"] = "30"; }},
      {"fixes as float", [](json& j) { j["fixes"] = 1.5; }},
      {"fixOn as number", [](json& j) { j["fixOn"] = 1; }},
      {"conf as array", [](json& j) { j["conf"] = json::array(); }},
      {"reached of numbers", [](json& j) { j["reached"] = {1, 2}; }},
      {"installDay as number", [](json& j) { j["installDay"] = 20260101; }},
  };
  for (const auto& [what, damage] : damages) {
    json record = fullRecord();
    damage(record);
    EXPECT_FALSE(decodeLearnData(bytes(record))) << what;
  }
  for (const std::string text : {"", "not json", "[]", "{\"off\":"}) {
    EXPECT_FALSE(decodeLearnData(Bytes(text.begin(), text.end()))) << text;
  }
}

TEST(LearnData, NonFiniteFloatsCannotBeEncoded) {
  LearnData data;
  data.spread.vx = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(encodeLearnData(data));
  data = LearnData();
  data.off["ㅂ"].dy = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(encodeLearnData(data));
}

TEST(LearnData, CountersSaturate) {
  EXPECT_EQ(addCount(0, -1), 0);
  EXPECT_EQ(addCount(5, -1), 4);
  EXPECT_EQ(addCount(std::numeric_limits<int64_t>::max(), 1), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace fumblo
