/*
 * Turns DOS and calendar times into file times, counted in 100-nanosecond ticks from 1601, and
 * Unix seconds into a calendar time. Both directions go through a day number relative to
 * 1970-01-01, negative for earlier dates. DOS fields are only unpacked; CalendarToFileTime does
 * the range checks for them.
 */
#include "unzip/file_times.h"

namespace sfx::unzip {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian
// calendar, and back (H. Hinnant's civil-date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February count to the year before, which puts the leap day at the year's end:
  // 1601-01-01 becomes year 1600, day 306, and gives -134774.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so the last day of an era, 146096, gives 145999 / 365
  // = 399 and not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

}  // namespace

std::optional<host::FileTime> CalendarToFileTime(const CalendarTime& t) {
  // The lower year bound keeps the unsigned result from wrapping, and the month must pass before
  // DaysInMonth uses it as an index.
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12) return std::nullopt;
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 ||
      t.milliseconds < 0 || t.milliseconds > 999) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(1601, 1, 1);
  const std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  return host::FileTime{static_cast<std::uint64_t>(seconds * kTicksPerSecond + t.milliseconds * 10'000LL)};
}

std::optional<host::FileTime> DosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime) {
  CalendarTime t;
  t.year = (dosDate >> 9) + 1980;
  t.month = (dosDate >> 5) & 0x0F;
  t.day = dosDate & 0x1F;
  t.hour = dosTime >> 11;
  t.minute = (dosTime >> 5) & 0x3F;
  t.second = (dosTime & 0x1F) * 2;
  return CalendarToFileTime(t);
}

CalendarTime UnixTimeToCalendar(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so -1 gives day 0 and rest -1; this makes it day -1 at 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  CalendarTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

}  // namespace sfx::unzip
