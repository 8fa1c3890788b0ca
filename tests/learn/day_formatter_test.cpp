/*
 * Checks the way between instants, in seconds since 1970 UTC, and day keys such as 2026-01-01 in a
 * named zone. parse gives the first second of a day and dayKey names the day an instant falls in,
 * so the two must undo each other. Counting days goes by the calendar, not by blocks of 86,400
 * seconds.
 */
#include "learn/day_formatter.h"

#include <gtest/gtest.h>

namespace fumblo {
namespace {

constexpr Instant kNewYear2026 = 1767225600.0;  // 2026-01-01T00:00:00Z

TEST(DayFormatter, WritesTheDayOfTheZone) {
  struct Case {
    const char* zone;
    Instant at;
    const char* key;
  };
  // Seoul is nine hours ahead, so its 2026 begins 32,400 seconds before UTC's, and one second
  // earlier is still 2025 there.
  for (const Case& c :
       {Case{"UTC", kNewYear2026, "2026-01-01"}, Case{"UTC", kNewYear2026 - 1, "2025-12-31"},
        Case{"America/New_York", kNewYear2026, "2025-12-31"}, Case{"Asia/Seoul", kNewYear2026 - 9 * 3600, "2026-01-01"},
        Case{"Asia/Seoul", kNewYear2026 - 9 * 3600 - 1, "2025-12-31"}}) {
    EXPECT_EQ(DayFormatter(c.zone).dayKey(c.at), c.key) << c.zone << " at " << c.at;
  }
}

TEST(DayFormatter, ReadsOnlyDaysThatExist) {
  const DayFormatter days("UTC");
  for (const char* key : {"2024-02-29", "2026-12-31", "0999-03-05", "10000-01-01"}) {
    const auto start = days.parse(key);
    ASSERT_TRUE(start) << key;
    EXPECT_EQ(days.dayKey(*start), key);
    // One second before the parsed start must already be the previous day, which fails if parse
    // lands later than the day's first second.
    EXPECT_EQ(days.dayKey(*start - 1), *days.dayKeyAddingDays(*start, -1)) << key;
  }
  // Fields without their leading zeros still name the day.
  EXPECT_EQ(days.parse("2026-1-5"), days.parse("2026-01-05"));
  EXPECT_EQ(days.parse("999-3-5"), days.parse("0999-03-05"));
  // Only ASCII digits and dashes, nothing before or after them.
  for (const char* key : {"",
                          "2026",
                          "2026-01",
                          "2026-01-",
                          "2026-01-01junk",
                          "2026-01-01 ",
                          " 2026-01-01",
                          "2026- 01-01",
                          "\uFF12\uFF10\uFF12\uFF16-01-01",
                          "31/12/2025",
                          "2026/01/01",
                          "2025-02-29",
                          "2026-02-30",
                          "2026-13-01",
                          "2026-00-10",
                          "2026-01-00",
                          "0000-01-01",
                          "-2026-01-01",
                          "+2026-01-01",
                          "2026--1-01",
                          "2026-+1-01",
                          "99999999999-01-01"}) {
    EXPECT_FALSE(days.parse(key)) << "'" << key << "'";
    // A key that cannot be parsed gives no day count either, rather than zero.
    EXPECT_FALSE(days.calendarDaysFrom(key, kNewYear2026)) << "'" << key << "'";
  }
}

TEST(DayFormatter, CountsCalendarDaysAcrossClockChanges) {
  // 2026-03-08 has 23 hours in New York, 2026-11-01 has 25.
  const DayFormatter days("America/New_York");
  const Instant march7 = *days.parse("2026-03-07");
  EXPECT_EQ(days.calendarDaysFrom("2026-03-07", *days.parse("2026-03-09")), 2);
  EXPECT_EQ(days.dayKeyAddingDays(march7 + 3600, 2), "2026-03-09");
  // Only 47 hours lie between these midnights (24 + 23), and 47 / 24 cut to a whole number would
  // give 1.
  EXPECT_EQ(days.wholeDaysBetween(march7, *days.parse("2026-03-09")), 2);
  EXPECT_EQ(*days.parse("2026-03-09") - march7, 47 * 3600);
  EXPECT_EQ(*days.parse("2026-11-02") - *days.parse("2026-11-01"), 25 * 3600);
  // This is 24 h 59 min 59 s into November 1: a start plus 86,400 seconds would already call it
  // the 2nd.
  EXPECT_EQ(days.dayKey(*days.parse("2026-11-02") - 1), "2026-11-01");
}

}  // namespace
}  // namespace fumblo
