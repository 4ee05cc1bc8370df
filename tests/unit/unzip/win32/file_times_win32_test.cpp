// The portable time conversions against the real Windows functions (run
// under Wine): the same values, and the same inputs rejected.
#include <windows.h>

#include <gtest/gtest.h>

#include "unzip/file_times.h"

namespace sfx::unzip {
namespace {

// Wine's time-field check looks up February in the leap-year table whatever
// the year, so it accepts 29 February of a common year, which Windows
// rejects; those inputs are compared natively only.
bool WineAcceptsWhereWindowsRejects(int year, int month, int day) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && day == 29 && !leap;
}

TEST(FileTimesOnWindows, DosConversionMatchesDosDateTimeToFileTime) {
  const std::uint16_t dates[] = {0, 0x0021, 0x3CA1, 0x3C41, 0x3C5D, 0x3C5E, 0x2859, 0x3C7F, 0x3DA1, 0xFF9F, 0x3C61,
                                 0x3CBF};
  const std::uint16_t times[] = {0, 0x6000, 0xBF7D, 0xBF7E, 0xC000, 0x0780, 0x001D, 0x001E, 0x001F};
  for (const std::uint16_t d : dates) {
    for (const std::uint16_t t : times) {
      if (WineAcceptsWhereWindowsRejects((d >> 9) + 1980, (d >> 5) & 15, d & 31)) continue;
      FILETIME ft{};
      const bool ok = DosDateTimeToFileTime(d, t, &ft) != FALSE;
      const auto ours = unzip::DosDateTimeToFileTime(d, t);
      ASSERT_EQ(ours.has_value(), ok) << std::hex << d << " " << t;
      if (ok) EXPECT_EQ(ours->ticks, static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
    }
  }
}

TEST(FileTimesOnWindows, CalendarConversionMatchesSystemTimeToFileTime) {
  const CalendarTime cases[] = {{1601, 1, 1, 0, 0, 0, 0},    {1969, 12, 31, 23, 59, 59, 0}, {2010, 5, 1, 12, 0, 0, 0},
                                {2038, 1, 19, 3, 14, 8, 999}, {2000, 2, 29, 0, 0, 0, 0},      {1900, 2, 29, 0, 0, 0, 0},
                                {2010, 4, 31, 0, 0, 0, 0},    {2010, 5, 1, 24, 0, 0, 0},      {1600, 12, 31, 0, 0, 0, 0},
                                {30827, 12, 31, 23, 59, 59, 999}};
  for (const CalendarTime& c : cases) {
    if (WineAcceptsWhereWindowsRejects(c.year, c.month, c.day)) continue;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(c.year);
    st.wMonth = static_cast<WORD>(c.month);
    st.wDay = static_cast<WORD>(c.day);
    st.wHour = static_cast<WORD>(c.hour);
    st.wMinute = static_cast<WORD>(c.minute);
    st.wSecond = static_cast<WORD>(c.second);
    st.wMilliseconds = static_cast<WORD>(c.milliseconds);
    FILETIME ft{};
    const bool ok = SystemTimeToFileTime(&st, &ft) != FALSE;
    const auto ours = CalendarToFileTime(c);
    ASSERT_EQ(ours.has_value(), ok) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    if (ok) EXPECT_EQ(ours->ticks, static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
  }
}

}  // namespace
}  // namespace sfx::unzip
