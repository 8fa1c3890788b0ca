#include "learn/learner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sqlite_preferences.h"
#include "support/manual_queue.h"

namespace fumblo {
namespace {

// Counts the writes that reach a suite.
class CountingSuite final : public PreferenceSuite {
 public:
  std::optional<PreferenceValue> object(const std::string& key) const override {
    return unreachable ? std::nullopt : inner->object(key);
  }
  bool set(const std::string& key, const PreferenceValue& value) override {
    writes.push_back({key, now ? now() : 0});
    const bool refused = full;
    if (onWrite) onWrite();
    return !refused && inner->set(key, value);
  }
  bool reachable() const override { return !unreachable; }
  bool remove(const std::string& key) override { return inner->remove(key); }
  std::vector<std::string> keys() const override { return inner->keys(); }

  std::shared_ptr<PreferenceSuite> inner = SqlitePreferenceSuite::inMemory();
  std::function<double()> now;
  std::vector<std::pair<std::string, double>> writes;
  std::function<void()> onWrite;  // after each write is counted
  bool full = false;              // every write fails, as on a full disk
  bool unreachable = false;       // as a file that could not be opened
};

// 2026-03-08 is a daylight-saving change in New York.
constexpr const char* kZone = "America/New_York";

class LearnerTest : public ::testing::Test {
 protected:
  LearnerTest() {
    suite->now = [this] { return queue.now() - start; };
  }

  Learner make() { return Learner(suite, queue, days); }
  void storeText(const std::string& text) { suite->inner->set(Learner::kStoreKey, Bytes(text.begin(), text.end())); }

  double start = 1767225600.0;  // 2026-01-01T00:00:00Z
  ManualQueue queue{start};
  std::shared_ptr<CountingSuite> suite = std::make_shared<CountingSuite>();
  std::shared_ptr<const DayFormatter> days = std::make_shared<const DayFormatter>(kZone);
};

TEST_F(LearnerTest, ABurstOfSaveSoonWritesOnceASecondAfterTheLast) {
  Learner learner = make();
  learner.saveSoon();
  queue.advance(0.5);
  learner.data.taps = 7;
  learner.saveSoon();
  queue.advance(5);
  ASSERT_EQ(suite->writes.size(), 1u);
  EXPECT_DOUBLE_EQ(suite->writes[0].second, 1.5);
  EXPECT_EQ(make().data.taps, 7);
}

TEST_F(LearnerTest, ReloadPicksUpWhatAnotherKeyboardSavedAndKeepsItsOwnFirst) {
  Learner mine = make();
  Learner other = make();
  mine.data.taps = 3;
  mine.saveSoon();
  mine.reload();  // the pending save is written, not lost
  EXPECT_EQ(mine.data.taps, 3);
  other.reload();
  other.data.fixes = 2;
  other.saveNow();
  mine.reload();
  EXPECT_EQ(mine.data.taps, 3);
  EXPECT_EQ(mine.data.fixes, 2);
  queue.advance(5);  // nothing stale is saved afterwards
  EXPECT_EQ(make().data.fixes, 2);
}

// A program that ends tries its last save once more, since no retry comes
// after it, and tells what is lost when the store still refuses it.
TEST_F(LearnerTest, TheLastSaveIsTriedOnceMoreAndSaysWhatIsLost) {
  struct Case {
    const char* name;
    int refusals;  // writes that fail before the store takes them again
    std::optional<int64_t> lost;
    int64_t stored;
  };
  for (const Case& c : {Case{"lands at once", 0, std::nullopt, 13},
                        Case{"lands on the second try", 1, std::nullopt, 13}, Case{"never lands", 1000, 10, 3}}) {
    SCOPED_TRACE(c.name);
    suite = std::make_shared<CountingSuite>();
    {
      Learner learner = make();
      learner.data.taps = 3;
      ASSERT_TRUE(learner.saveNow());
      learner.data.taps = 13;
      learner.data.tapsEn = 2;
      learner.saveSoon();
      int refusals = c.refusals;
      suite->full = refusals > 0;
      suite->onWrite = [&] { suite->full = --refusals > 0; };
      const size_t before = suite->writes.size();
      const auto lost = learner.saveBeforeExit();
      EXPECT_EQ(lost, c.lost ? std::optional<int64_t>(*c.lost + 2) : std::nullopt);
      EXPECT_LE(suite->writes.size() - before, 2u);
      suite->onWrite = nullptr;
      suite->full = false;
      const size_t afterExit = suite->writes.size();
      queue.advance(60);  // nothing is left scheduled
      EXPECT_EQ(suite->writes.size(), afterExit);
    }
    EXPECT_EQ(make().data.taps, c.stored);
  }
  EXPECT_EQ(Learner::lostLearning(12), "what the last 12 taps taught");
  EXPECT_EQ(Learner::lostLearning(1), "what the last tap taught");
  EXPECT_EQ(Learner::lostLearning(0), "what was learned since the last save");
}

TEST_F(LearnerTest, ADestroyedLearnerNeverSaves) {
  {
    Learner learner = make();
    learner.saveSoon();
  }
  queue.advance(2);
  EXPECT_TRUE(suite->writes.empty());
}

// A field change saves: a burst of them with nothing learned writes nothing.
TEST_F(LearnerTest, ASaveWithNothingNewWritesNothing) {
  Learner learner = make();
  learner.saveNow();
  EXPECT_TRUE(suite->writes.empty());
  learner.data.conf["ㄱ>ㅋ"] = 1;
  learner.saveNow();
  const size_t written = suite->writes.size();
  EXPECT_GT(written, 0u);
  for (int i = 0; i < 100; ++i) learner.saveNow();
  EXPECT_EQ(suite->writes.size(), written);
}

TEST_F(LearnerTest, AnUnreadableRecordLoadsFreshAndStaysUntilTheNextSave) {
  storeText("[\"not a record\"]");
  Learner learner = make();
  EXPECT_EQ(learner.data, LearnData());
  EXPECT_TRUE(suite->writes.empty());  // loading writes nothing
  const auto kept = suite->inner->data(Learner::kStoreKey);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), "[\"not a record\"]");
  learner.saveNow();
  EXPECT_TRUE(decodeLearnData(*suite->inner->data(Learner::kStoreKey)));
}

// A save that cannot be written is kept and tried again until it lands;
// meanwhile another keyboard's saves land too, and nothing is counted twice.
TEST_F(LearnerTest, AFailedSaveIsKeptAndLandsOnceTheStoreTakesItAgain) {
  Learner learner = make();
  Learner other = make();
  suite->full = true;
  learner.data.taps = 10;
  learner.saveSoon();
  queue.advance(1);
  EXPECT_EQ(suite->writes.size(), 1u);
  EXPECT_EQ(learner.data.taps, 10);
  learner.reload();  // the keyboard shown again keeps what it could not write
  EXPECT_EQ(learner.data.taps, 10);
  queue.advance(12);  // tried again while the store still refuses
  EXPECT_GE(suite->writes.size(), 3u);
  suite->full = false;
  other.data.taps = 4;
  ASSERT_TRUE(other.saveNow());
  learner.data.taps = 12;  // two more taps meanwhile
  queue.advance(5);
  EXPECT_EQ(make().data.taps, 16);
  const size_t writes = suite->writes.size();
  queue.advance(30);  // landed: no more tries
  EXPECT_EQ(suite->writes.size(), writes);
  EXPECT_TRUE(learner.saveNow());
  EXPECT_EQ(make().data.taps, 16);
}

// A record that could not be read at start is never written over: what is
// learned meanwhile is added to it once it can be reached, after whatever
// resets it saw.
TEST_F(LearnerTest, ARecordThatCouldNotBeReadIsAddedToNotReplaced) {
  {
    Learner before = make();
    before.data.taps = 50;
    before.reset();
    before.data.taps = 50;
    ASSERT_TRUE(before.saveNow());
  }
  suite->unreachable = suite->full = true;
  Learner learner = make();
  learner.data.taps += 7;
  EXPECT_FALSE(learner.saveNow());
  suite->unreachable = suite->full = false;
  EXPECT_TRUE(learner.saveNow());
  EXPECT_EQ(make().data.taps, 57);
  EXPECT_EQ(learner.data.taps, 57);
}

TEST_F(LearnerTest, ResetWipesEverythingLearned) {
  Learner learner = make();
  learner.data.fixes = 9;
  learner.data.installDay = "2026-01-01";
  suite->set(Learner::kEndNoKey, BoolMap{{"x", true}});
  suite->set(Learner::kEndConfKey, IntMap{{"ㄴ>ㅇ", 2}});
  learner.reset();
  EXPECT_TRUE(learner.endNo().empty());
  EXPECT_TRUE(learner.endConf().empty());
  EXPECT_EQ(*decodeLearnData(*suite->data(Learner::kStoreKey)), LearnData());
  EXPECT_TRUE(learner.data.fixOn);
}

TEST_F(LearnerTest, WordEndingDictionariesOfTheWrongKindReadEmpty) {
  Learner learner = make();
  suite->set(Learner::kEndNoKey, std::string("not a dictionary"));
  suite->set(Learner::kEndConfKey, BoolMap{{"a", true}});
  EXPECT_TRUE(learner.endNo().empty());
  EXPECT_TRUE(learner.endConf().empty());
  suite->set(Learner::kEndNoKey, BoolMap{{"a", true}});
  EXPECT_EQ(learner.endNo(), (BoolMap{{"a", true}}));  // read afresh
}

TEST_F(LearnerTest, LearnMovesTheOffsetAndTheScatter) {
  Learner learner = make();
  learner.learn("ㅂ", 2.0, 0, 0.12);  // clamped to 0.9
  EXPECT_NEAR(learner.data.off["ㅂ"].dx, 0.108, 1e-12);
  EXPECT_NEAR(learner.data.spread.vx, 0.06 + 0.1 * (0.5 - 0.06), 1e-12);  // error capped at 0.5
  EXPECT_NEAR(learner.data.spread.vy, 0.06 + 0.1 * (0 - 0.06), 1e-12);
  EXPECT_EQ(learner.data.spread.n, 1);
  for (int i = 0; i < 200; ++i) learner.learn("ㅂ", 0.9, 0, 0.12);
  EXPECT_DOUBLE_EQ(learner.data.off["ㅂ"].dx, 0.35);
  EXPECT_EQ(learner.data.off["ㅂ"].n, 201);
  learner.learn("ㅈ", 0.1, 0.1, 0.04);
  EXPECT_NEAR(learner.data.off["ㅈ"].dy, 0.004, 1e-12);
}

TEST_F(LearnerTest, ThumbFollowsScatterAndConfusions) {
  struct Case {
    int64_t n, h, v;
    double vx, vy;
    Thumb expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0.06, 0.06, {ThumbType::undecided, 1.0}},    {30, 0, 0, 0.06, 0.06, {ThumbType::balanced, 1.0}},
      {10, 2, 30, 0.06, 0.06, {ThumbType::vertical, 1.0}},   {50, 0, 0, 0.01, 0.09, {ThumbType::vertical, 1.4}},
      {50, 0, 0, 0.09, 0.01, {ThumbType::horizontal, 0.6}},  {30, 0, 0, 0, 0, {ThumbType::balanced, 1.0}},
      {40, 30, 0, 0.06, 0.06, {ThumbType::horizontal, 1.0}},
  };
  Learner learner = make();
  for (const Case& c : cases) {
    learner.data.spread = {c.vx, c.vy, c.n};
    learner.data.dirH = c.h;
    learner.data.dirV = c.v;
    const Thumb t = learner.thumb();
    EXPECT_EQ(t.type, c.expected.type) << c.n << " " << c.h << " " << c.v;
    EXPECT_NEAR(t.k, c.expected.k, 1e-12);
  }
}

TEST_F(LearnerTest, DayTalliesKeepSeventyDaysAndNeverGoNegative) {
  Learner learner = make();
  learner.bumpDay(1, -1);
  EXPECT_EQ(learner.data.daily->at("2025-12-31"), (DayTally{0, 0, 0, 0}));  // New York date
  for (int day = 0; day < 70; ++day) {                                      // 2025-12-31 again, then 69 new days
    learner.bumpDay(0, 1);
    queue.advance(86400);
  }
  EXPECT_EQ(learner.data.daily->size(), 70u);
  EXPECT_EQ(learner.data.daily->at("2025-12-31"), (DayTally{1, 0, 0, 0}));
  learner.bumpDay(2, 1);  // the 71st day pushes out the oldest
  EXPECT_FALSE(learner.data.daily->count("2025-12-31"));
  EXPECT_TRUE(learner.data.daily->count("2026-01-01"));
}

TEST_F(LearnerTest, CountMilestones) {
  EXPECT_TRUE(Learner::countMilestones(21).empty());
  EXPECT_EQ(Learner::countMilestones(22), (std::vector<int64_t>{22}));
  EXPECT_EQ(Learner::countMilestones(2500), (std::vector<int64_t>{22, 100, 200, 300, 365, 500, 1000, 2000}));
  EXPECT_EQ(Learner::largestCountMilestone(999'999'999'999), 999'999'999'000);

  Learner learner = make();
  learner.data.fixes = 99;
  learner.data.countDone = 22;
  EXPECT_FALSE(learner.newCountMilestone());
  learner.data.fixes = 90;
  learner.data.fixesEn = 10;
  EXPECT_EQ(learner.newCountMilestone(), 100);
  EXPECT_FALSE(learner.newCountMilestone());
  EXPECT_EQ(learner.data.reached, (std::vector<std::string>{"c100"}));
}

TEST_F(LearnerTest, DayMilestonesCountCalendarDaysAcrossDaylightSaving) {
  // Installed 2026-02-25 in New York; day 22 is 2026-03-18, after the change.
  const double installMidnight = *days->parse("2026-02-25");
  struct Case {
    int day;
    std::optional<int64_t> announced;
    bool tagged;
  };
  for (const Case c :
       {Case{21, std::nullopt, false}, Case{22, 22, true}, Case{25, 22, true}, Case{26, std::nullopt, false}}) {
    ManualQueue clock(installMidnight + (c.day - 1) * 86400.0 + 12 * 3600);
    Learner learner(suite, clock, days);
    learner.data = LearnData();
    learner.data.installDay = "2026-02-25";
    EXPECT_EQ(learner.newDayMilestone(), c.announced) << "day " << c.day;
    EXPECT_EQ(learner.data.reached.has_value(), c.tagged) << "day " << c.day;
    if (c.day >= 22) {
      EXPECT_EQ(learner.data.dayDone, 22);
    }
  }
  // Just after midnight on day 22: the lost hour must not make it day 21.
  ManualQueue earlyClock(*days->parse("2026-03-18") + 60);
  Learner early(suite, earlyClock, days);
  early.data = LearnData();
  early.data.installDay = "2026-02-25";
  EXPECT_EQ(early.newDayMilestone(), 22);
}

TEST_F(LearnerTest, TheFirstShowingSetsTheInstallDay) {
  Learner learner = make();
  EXPECT_FALSE(learner.newDayMilestone());
  EXPECT_EQ(learner.data.installDay, "2025-12-31");
  learner.data.installDay = "31/12/2025";
  EXPECT_FALSE(learner.newDayMilestone());  // unparsable: no milestones
}

}  // namespace
}  // namespace fumblo

namespace fumblo {
namespace {

// Zones where the install day itself starts with a clock change at midnight:
// that day has no local midnight.
class MidnightClockChange : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(MidnightClockChange, DayMilestonesStillCome) {
  const auto [zone, installDay] = GetParam();
  const auto days = std::make_shared<const DayFormatter>(zone);
  ASSERT_TRUE(days->parse(installDay)) << "the install day must read back in " << zone;
  const auto day22 = days->dayKeyAddingDays(*days->parse(installDay) + 12 * 3600, 21);
  ASSERT_TRUE(day22);
  ManualQueue clock(*days->parse(*day22) + 60);  // just after day 22 begins
  Learner learner(SqlitePreferenceSuite::inMemory(), clock, days);
  learner.data.installDay = installDay;
  EXPECT_EQ(learner.newDayMilestone(), 22) << zone;
  EXPECT_EQ(days->calendarDaysFrom(installDay, *days->parse(installDay)), 0);
  EXPECT_EQ(days->calendarDaysFrom(installDay, *days->parse(installDay) - 1), -1);
}

// The day of each tap comes from the day remembered from the last tap while
// it lasts: walking across midnights and clock changes a minute at a time
// (and back), one formatter always says what a fresh one says.
TEST_P(MidnightClockChange, TheRememberedDayEndsWhereTheDayEnds) {
  const auto [zone, installDay] = GetParam();
  const DayFormatter walking(zone);
  const Instant start = *walking.parse(installDay) - 2 * 3600;
  for (const double step : {59.0, -61.0}) {
    const Instant from = step > 0 ? start : start + 28 * 3600;
    for (Instant at = from; at >= start && at <= start + 28 * 3600; at += step) {
      ASSERT_EQ(walking.dayKey(at), DayFormatter(zone).dayKey(at)) << zone << " at " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, MidnightClockChange,
                         ::testing::Values(std::pair{"America/Santiago", "2025-09-07"},
                                           std::pair{"America/Havana", "2025-03-09"},
                                           std::pair{"Asia/Beirut", "2025-03-30"}));

}  // namespace
}  // namespace fumblo

#include "platform/temp_dir.h"

namespace fumblo {
namespace {

// Two keyboards (two connections, as two programs have) on one suite file.
class TwoKeyboards : public ::testing::Test {
 protected:
  Learner open() { return Learner(SqlitePreferenceSuite::open(dir.path() / "own.sqlite"), queue, days); }
  LearnData stored() {
    const auto bytes = SqlitePreferenceSuite::open(dir.path() / "own.sqlite")->data(Learner::kStoreKey);
    return bytes ? *decodeLearnData(*bytes) : LearnData();
  }

  testing::TempDir dir;
  ManualQueue queue{1767225600.0};
  std::shared_ptr<const DayFormatter> days = std::make_shared<const DayFormatter>("UTC");
};

TEST_F(TwoKeyboards, EachSaveKeepsWhatTheOtherLearned) {
  Learner a = open();
  Learner b = open();
  a.learn("ㅎ", 0.2, 0, 0.12);
  a.data.taps = 3;
  a.data.fixes = 1;
  a.saveNow();
  b.learn("ㄴ", -0.2, 0, 0.12);
  b.data.taps = 2;
  b.bumpDay(0, 2);
  b.saveNow();
  a.data.taps += 1;  // A goes on from its own (older) view
  a.saveNow();
  const LearnData record = stored();
  EXPECT_EQ(record.taps, 6);
  EXPECT_EQ(record.fixes, 1);
  EXPECT_EQ(record.off.count("ㅎ"), 1u);
  EXPECT_EQ(record.off.count("ㄴ"), 1u);
  EXPECT_EQ(record.spread.n, 2);
  EXPECT_EQ(record.daily->begin()->second[0], 2);
  EXPECT_EQ(a.data, record);  // the merged record is what A now holds
}

TEST_F(TwoKeyboards, AResetElsewhereWinsOverOlderLearning) {
  Learner a = open();
  a.data.taps = 500;
  a.data.fixes = 40;
  a.saveNow();
  Learner b = open();
  a.data.taps += 5;  // learned before the reset, not yet saved
  b.reset();
  a.saveNow();
  EXPECT_EQ(stored(), LearnData());
  EXPECT_EQ(a.data, LearnData());
  a.data.taps = 1;  // learning after it counts
  a.saveNow();
  EXPECT_EQ(stored().taps, 1);
}

}  // namespace
}  // namespace fumblo
