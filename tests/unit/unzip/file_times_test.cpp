/*
 * Checks the conversions from DOS date and time fields and from Unix seconds to file times, which
 * count 100-nanosecond ticks from the start of 1601. The DOS table packs its fields with `DosDate`
 * and `DosTime` and expects either an exact tick count or a rejection. The calendar tests go
 * through `UnixTimeToCalendar` and then `CalendarToFileTime`, and also probe the limits of the
 * second alone.
 */
#include "unzip/file_times.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace sfx::unzip {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// The seconds from 1601 to 1970, in ticks; adding it moves a Unix time to the file time scale.
constexpr std::uint64_t k1970 = 11'644'473'600ULL * kTicksPerSecond;

// Does no range check, so the table can pack a month 13. For 2010-05-01 it gives 30 << 9 | 5 << 5
// | 1 = 15521.
std::uint16_t DosDate(int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d); }
// Seconds are stored in steps of two: 29 means 58, and 30 is the invalid 60.
std::uint16_t DosTime(int h, int mi, int s2) { return static_cast<std::uint16_t>(h << 11 | mi << 5 | s2); }

struct DosCase {
  const char* what;
  std::uint16_t date;
  std::uint16_t time;
  std::optional<std::uint64_t> unixSeconds;  // nullopt: rejected
};

class DosDateTime : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosDateTime, ConvertsAsWindowsDoes) {
  const DosCase& c = GetParam();
  const auto got = DosDateTimeToFileTime(c.date, c.time);
  if (!c.unixSeconds) {
    EXPECT_FALSE(got) << c.what;
    return;
  }
  ASSERT_TRUE(got) << c.what;
  EXPECT_EQ(got->ticks, k1970 + *c.unixSeconds * kTicksPerSecond) << c.what;
}

// The bad values still fit their bit fields, so they reach the converter unchanged. The latest
// date needs 4354819198 seconds, more than 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Table, DosDateTime,
    ::testing::Values(DosCase{"2010-05-01 12:00:00, taken as UTC", DosDate(2010, 5, 1), DosTime(12, 0, 0), 1272715200},
                      DosCase{"earliest DOS time", DosDate(1980, 1, 1), 0, 315532800},
                      DosCase{"leap day 2000, 23:59:58", DosDate(2000, 2, 29), DosTime(23, 59, 29), 951868798},
                      DosCase{"latest DOS date", DosDate(2107, 12, 31), DosTime(23, 59, 29), 4354819198},
                      DosCase{"month 0", DosDate(2010, 0, 1), 0, std::nullopt},
                      DosCase{"month 13", DosDate(2010, 13, 1), 0, std::nullopt},
                      DosCase{"day 0 (a zeroed date)", 0, 0, std::nullopt},
                      DosCase{"29 February of a common year", DosDate(2011, 2, 29), 0, std::nullopt},
                      DosCase{"31 April", DosDate(2010, 4, 31), 0, std::nullopt},
                      DosCase{"hour 24", DosDate(2010, 5, 1), DosTime(24, 0, 0), std::nullopt},
                      DosCase{"minute 60", DosDate(2010, 5, 1), DosTime(1, 60, 0), std::nullopt},
                      DosCase{"second 60", DosDate(2010, 5, 1), DosTime(1, 0, 30), std::nullopt}),
    sfx::testing::CaseWhat());

TEST(CalendarTime, RoundTripsUnixTimesIncludingBefore1970) {
  // The negative values catch division that rounds toward zero: -1 must become the last second of
  // 1969. The last two are the limits of a signed 32-bit time.
  for (const std::int64_t s : {0LL, 1272715200LL, 951868798LL, -1LL, -2147483648LL, 2147483647LL}) {
    const auto ft = CalendarToFileTime(UnixTimeToCalendar(s));
    ASSERT_TRUE(ft) << s;
    EXPECT_EQ(static_cast<std::int64_t>(ft->ticks), (s + 11'644'473'600LL) * 10'000'000LL) << s;
  }
  const CalendarTime t = UnixTimeToCalendar(-1);
  EXPECT_EQ(t.year, 1969);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.second, 59);
}

TEST(CalendarTime, RejectsWhatSystemTimeToFileTimeRejects) {
  EXPECT_FALSE(CalendarToFileTime({1600, 12, 31, 0, 0, 0, 0}));
  EXPECT_FALSE(CalendarToFileTime({2010, 5, 1, 12, 0, 0, 1000}));
  // 1900 divides by 100 but not by 400, so it is no leap year.
  EXPECT_FALSE(CalendarToFileTime({1900, 2, 29, 0, 0, 0, 0}));
  EXPECT_TRUE(CalendarToFileTime({1601, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(CalendarToFileTime({1601, 1, 1, 0, 0, 0, 0})->ticks, 0u);
  // One second is 10000000 ticks and 5 milliseconds are 50000.
  EXPECT_EQ(CalendarToFileTime({1601, 1, 1, 0, 0, 1, 5})->ticks, 10'050'000u);
}

}  // namespace
}  // namespace sfx::unzip
