#pragma once
// Time conversions the entry reader needs, done the way the Windows
// conversion functions do them, so that the packer on Linux and the
// installer on Windows give an extracted file the same times.
#include <cstdint>
#include <optional>

#include "host/file_system.h"

namespace sfx::unzip {

struct CalendarTime {
  int year = 1601;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

// As SystemTimeToFileTime: nullopt for a field out of range (year
// 1601..30827, a day that the month does not have, hour 24, second 60, ...).
std::optional<host::FileTime> CalendarToFileTime(const CalendarTime& t);

// As DosDateTimeToFileTime: the DOS fields taken as they are, no time zone
// applied; nullopt for month 0 or 13..15, day 0 or past the month's end,
// hour 24..31, minute 60..63, or seconds 60 and 62.
std::optional<host::FileTime> DosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime);

// Seconds since 1970-01-01 00:00:00 UTC broken down into calendar UTC time.
CalendarTime UnixTimeToCalendar(std::int64_t seconds);

}  // namespace sfx::unzip
