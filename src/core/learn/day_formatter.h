#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/main_queue.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace fumblo {

// Writes and reads day keys "yyyy-MM-dd" on the Gregorian calendar in a time
// zone (the device's unless told otherwise), and counts whole calendar days,
// so a day with a daylight-saving change is still one day.
class DayFormatter {
 public:
  // timeZoneId: an Olson id such as "America/New_York"; none = the device zone.
  explicit DayFormatter(std::optional<std::string> timeZoneId = std::nullopt);
  ~DayFormatter();
  DayFormatter(const DayFormatter&) = delete;
  DayFormatter& operator=(const DayFormatter&) = delete;

  std::string dayKey(Instant at) const;
  // The first instant of the day a key names (local midnight, or the moment
  // the clocks jump to when that day starts with a change at midnight), or
  // nothing when the key does not parse.
  std::optional<Instant> parse(const std::string& dayKey) const;
  // Calendar days from the day a key names to the day of an instant (0 on
  // the same day, negative before it); nothing when the key does not parse.
  // Works on every day of every zone, with or without a local midnight.
  std::optional<int64_t> calendarDaysFrom(const std::string& dayKey, Instant to) const;
  // Whole days from one instant to a later one as the calendar counts them
  // (0 when to is not a full day after from).
  int64_t wholeDaysBetween(Instant from, Instant to) const;
  // The day key a number of calendar days after (negative: before) an instant.
  std::optional<std::string> dayKeyAddingDays(Instant at, int days) const;

 private:
  // The year, month (0-based) and day a key names.
  struct Date {
    int32_t year, month, day;
  };
  std::optional<Date> date(const std::string& dayKey) const;

  // The calendar in the formatter's zone, lenient: a day past a month's end
  // is the next month's.
  std::unique_ptr<icu::Calendar> calendar_;
  // A strict calendar on a zone without clock changes, where every day has a
  // midnight: it tells whether a key names a day that exists.
  std::unique_ptr<icu::Calendar> checker_;
  // The day dayKey wrote last and the instants it spans.
  struct Span {
    std::string key;
    Instant from, until;
  };
  mutable std::optional<Span> lastDay_;
};

}  // namespace fumblo
