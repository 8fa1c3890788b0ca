/*
 * Converts between instants and day keys and does day arithmetic with ICU calendars. Formatting
 * and day boundaries use the chosen zone, while keys are first split into year, month and day on a
 * GMT reader. The methods share one working calendar, which each resets before use, and dayKey
 * also remembers its last day. Because even const methods change this state, calls on one object
 * must not overlap across threads.
 */
#include "learn/day_formatter.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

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

}  // namespace

DayFormatter::DayFormatter(std::optional<std::string> timeZoneId) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale posix("en_US_POSIX");
  format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyy-MM-dd"), posix, status);
  format_->adoptCalendar(new icu::GregorianCalendar(zoneFor(timeZoneId), posix, status));
  format_->setLenient(false);
  calendar_.reset(new icu::GregorianCalendar(zoneFor(timeZoneId), posix, status));
  keyReader_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyy-MM-dd"), posix, status);
  keyReader_->adoptCalendar(new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), posix, status));
  // Must follow adoptCalendar, since leniency is a setting of the calendar. It makes "2026-02-30"
  // fail instead of reading as 2 March.
  keyReader_->setLenient(false);
  // ICU calls pass an earlier failure along in status, so one test covers the setup. After a
  // failure dayKey gives an empty string and the other methods give nothing or 0.
  if (U_FAILURE(status)) {
    format_.reset();
    keyReader_.reset();
    calendar_.reset();
  }
}

DayFormatter::~DayFormatter() = default;

std::string DayFormatter::dayKey(Instant at) const {
  if (!format_) return {};
  // The keyboard asks on every tap: the day last written answers until it ends.
  if (lastDay_ && lastDay_->from <= at && at < lastDay_->until) return lastDay_->key;
  icu::UnicodeString text;
  format_->format(static_cast<UDate>(at * kMillis), text);
  std::string out;
  text.toUTF8String(out);
  // The old span is dropped first, so if any step below fails the next call simply formats again.
  lastDay_.reset();
  const auto day = date(out);
  const auto from = parse(out);
  if (day && from && calendar_) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->clear();
    // The day may run past the month: 31 January asks for 32 January, which resolves to 1
    // February.
    calendar_->set(day->year, day->month, day->day + 1, 0, 0, 0);  // lenient: the next day's first instant
    const UDate until = calendar_->getTime(status);
    if (U_SUCCESS(status) && *from <= at && at < until / kMillis) lastDay_ = Span{out, *from, until / kMillis};
  }
  return out;
}

// Reading the fields back from the same GMT calendar that parsed the key returns the numbers as
// written, with the month 0-based: "2026-03-09" gives 2026, 2, 9.
std::optional<DayFormatter::Date> DayFormatter::date(const std::string& dayKey) const {
  if (!keyReader_) return std::nullopt;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(dayKey);
  icu::ParsePosition position(0);
  const UDate parsed = keyReader_->parse(text, position);
  // The whole key must be consumed: "2026-01-01junk" is not a day.
  if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  icu::Calendar& utc = *const_cast<icu::Calendar*>(keyReader_->getCalendar());
  utc.setTime(parsed, status);
  const Date out{utc.get(UCAL_YEAR, status), utc.get(UCAL_MONTH, status), utc.get(UCAL_DATE, status)};
  if (U_FAILURE(status)) return std::nullopt;
  return out;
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
