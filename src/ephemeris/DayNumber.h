// Day numbers of Gregorian calendar dates, in the two integer forms the program uses.
#pragma once

#include <cstdint>

namespace deskeph::ephemeris {

// The day number of the typed date entry: the Julian day number less one, so that adding 0.5 gives
// the Julian date of 0h. Right from March 1900 to February 2100 only, and months outside 1-12 give
// what the date entry has always given for them, so this form stays beside the full one below.
inline constexpr std::int32_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  return 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day + 1721013;
}

// Julian day number of any Gregorian calendar date (Fliegel and Van Flandern).
inline constexpr long JulianDayNumber(long year, long month, long day) {
  const long a = (month - 14) / 12;
  return (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 - (3 * ((year + 4900 + a) / 100)) / 4 +
         day - 32075;
}

// The Julian date of January 1 0h of a year, and the days of the year.
inline constexpr double NewYear(long year) { return static_cast<double>(JulianDayNumber(year, 1, 1)) - 0.5; }
inline constexpr long DaysOfYear(long year) { return JulianDayNumber(year + 1, 1, 1) - JulianDayNumber(year, 1, 1); }

static_assert(DayNumber(2000, 1, 1) + 1 == JulianDayNumber(2000, 1, 1));
static_assert(DaysOfYear(2000) == 366 && DaysOfYear(1900) == 365 && NewYear(2000) == 2451544.5);

}  // namespace deskeph::ephemeris
