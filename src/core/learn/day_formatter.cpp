#include "learn/day_formatter.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <charconv>
#include <cstdio>

namespace fumblo {
namespace {

// ICU's UDate counts milliseconds and an Instant counts seconds, so every crossing between them
// scales by this.
constexpr double kMillis = 1000.0;

// Returns a new zone that the receiving calendar adopts, which is why each calendar needs its own
// call. ICU answers an unknown id with a zone that behaves like GMT.
icu::TimeZone* zoneFor(const std::optional<std::string>& id) {
  if (!id) return icu::TimeZone::detectHostTimeZone();
  return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(*id));
}

// Reads a number of ASCII digits at the front of text and steps past it.
std::optional<int32_t> leadingNumber(std::string_view& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || text.front() == '-') return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

}  // namespace

// The calendar's fields are read and written as plain numbers: the fixed
// key pattern needs no locale's date formats, whose data and number parsers
// cost a program that starts far more than the calendar itself.
DayFormatter::DayFormatter(std::optional<std::string> timeZoneId) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale posix("en_US_POSIX");
  calendar_ = std::make_unique<icu::GregorianCalendar>(zoneFor(timeZoneId), posix, status);
  checker_ = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), posix, status);
  if (U_FAILURE(status)) {
    calendar_.reset();
    checker_.reset();
    return;
  }
  checker_->setLenient(false);
}

DayFormatter::~DayFormatter() = default;

std::string DayFormatter::dayKey(Instant at) const {
  if (!calendar_) return {};
  // The keyboard asks on every tap: the day last written answers until it ends.
  if (lastDay_ && lastDay_->from <= at && at < lastDay_->until) return lastDay_->key;
  UErrorCode status = U_ZERO_ERROR;
  calendar_->setTime(static_cast<UDate>(at * kMillis), status);
  const int32_t year = calendar_->get(UCAL_YEAR, status);
  const int32_t month = calendar_->get(UCAL_MONTH, status);
  const int32_t day = calendar_->get(UCAL_DATE, status);
  if (U_FAILURE(status)) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month + 1),
                static_cast<int>(day));
  std::string out(text);
  lastDay_.reset();
  const auto from = parse(out);
  if (from) {
    calendar_->clear();
    calendar_->set(year, month, day + 1, 0, 0, 0);  // lenient: the next day's first instant
    const UDate until = calendar_->getTime(status);
    if (U_SUCCESS(status) && *from <= at && at < until / kMillis) lastDay_ = Span{out, *from, until / kMillis};
  }
  return out;
}

std::optional<DayFormatter::Date> DayFormatter::date(const std::string& dayKey) const {
  if (!checker_) return std::nullopt;
  // Digits, a dash, digits, a dash, digits, and nothing after them:
  // "2026-01-01junk" is not a day.
  std::string_view rest = dayKey;
  const auto year = leadingNumber(rest);
  if (!year || rest.empty() || rest.front() != '-') return std::nullopt;
  rest.remove_prefix(1);
  const auto month = leadingNumber(rest);
  if (!month || rest.empty() || rest.front() != '-') return std::nullopt;
  rest.remove_prefix(1);
  const auto day = leadingNumber(rest);
  if (!day || !rest.empty()) return std::nullopt;
  // The strict calendar refuses a day that does not exist ("2026-02-30").
  UErrorCode status = U_ZERO_ERROR;
  checker_->clear();
  checker_->set(*year, *month - 1, *day);
  checker_->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date{*year, *month - 1, *day};
}

std::optional<Instant> DayFormatter::parse(const std::string& dayKey) const {
  const auto day = date(dayKey);
  if (!day || !calendar_) return std::nullopt;
  // A lenient calendar moves a midnight that does not exist to the moment
  // the clocks jump to.
  UErrorCode status = U_ZERO_ERROR;
  // Clears fields left by an earlier call, milliseconds included, which set() would not touch.
  calendar_->clear();
  calendar_->set(day->year, day->month, day->day, 0, 0, 0);
  const UDate start = calendar_->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return start / kMillis;
}

std::optional<int64_t> DayFormatter::calendarDaysFrom(const std::string& dayKey, Instant to) const {
  const auto day = date(dayKey);
  if (!day || !calendar_) return std::nullopt;
  // Julian day numbers count local calendar days, whatever the clocks do.
  UErrorCode status = U_ZERO_ERROR;
  calendar_->setTime(static_cast<UDate>(to * kMillis), status);
  // Must be read before the calendar is reused for the key's day below.
  const int32_t toDay = calendar_->get(UCAL_JULIAN_DAY, status);
  calendar_->clear();
  calendar_->set(day->year, day->month, day->day, 12, 0, 0);  // noon always exists
  const int32_t fromDay = calendar_->get(UCAL_JULIAN_DAY, status);
  if (U_FAILURE(status)) return std::nullopt;
  return static_cast<int64_t>(toDay) - fromDay;
}

// Counts full days from the starting time of day: Monday 18:00 to Wednesday 09:00 is 1, where
// calendarDaysFrom would count 2. fieldDifference also moves the shared calendar forward.
int64_t DayFormatter::wholeDaysBetween(Instant from, Instant to) const {
  if (!calendar_ || to <= from) return 0;
  UErrorCode status = U_ZERO_ERROR;
  calendar_->setTime(static_cast<UDate>(from * kMillis), status);
  const int32_t days = calendar_->fieldDifference(static_cast<UDate>(to * kMillis), UCAL_DATE, status);
  return U_SUCCESS(status) ? days : 0;
}

}  // namespace fumblo

namespace fumblo {

std::optional<std::string> DayFormatter::dayKeyAddingDays(Instant at, int days) const {
  if (!calendar_) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar_->setTime(static_cast<UDate>(at * kMillis), status);
  // Adds calendar days, not 24-hour blocks: 24 hours after 00:30 on a 25-hour day is still the
  // same day.
  calendar_->add(UCAL_DATE, days, status);
  // The result is taken out before dayKey runs, because dayKey may reset the same calendar.
  const UDate moved = calendar_->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return dayKey(moved / kMillis);
}

}  // namespace fumblo
