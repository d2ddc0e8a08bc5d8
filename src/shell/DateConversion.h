// Typed dates and intervals to Julian dates and days, Julian dates to calendar dates, and the
// free-form reading of typed numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace deskeph::shell {

// Converts entered dates and intervals. The form of a value at most 999 (plain days, or
// d.hhmmss) follows the form of the previous conversion, so every report converts its start
// date first and its interval right after it.
class DateConverter {
 public:
  // A Julian date (entered value above 999999, or at most 999 after a Julian date), the
  // Julian date of yymmdd.hhmmss (above 999), or days of d.hhmmss.
  double ConvertEnteredDate(double entered);

  bool lastEntryWasJulian = false;
};

struct CalendarDate {
  std::int32_t year = 0;  // wide enough for every date a typed value can give, so that a year
                          // too long for its field prints as asterisks instead of wrapping
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::string_view monthName;  // "Jan".."Dec"
  double hours = 0.0;          // time of day, 0 to below 24
};

// The integer algorithm of Fliegel and Van Flandern.
CalendarDate JulianToCalendar(double julianDate);

// "Jan" .. "Dec" for the months 1 to 12 ("Jan" for any other number): the one table of the names.
std::string_view MonthName(std::int64_t month);

// A Julian date as a text shows its date and clock: the time of day rounded to whole units of
// unitMilliseconds (1 for milliseconds, 1000 for seconds, 60000 for minutes) first, a time that
// rounds up to 24 h carried into the next day, and only then split. Every date-and-time text of
// the program is made from this, so that none prints "24 00" on the date before.
struct DateAndClock {
  std::int64_t year = 0, month = 0, day = 0;
  std::int64_t hour = 0, minute = 0, second = 0, millisecond = 0;
  std::string_view monthName;
};
DateAndClock RoundedDateAndClock(double julianDate, std::int64_t unitMilliseconds);

// The date of JulianToCalendar for a text that prints the time with FormatSexagesimal to
// `secondDecimals` decimals of the second (negative: to the minute): where the time rounds up
// to 24 h, the next day at 0 h instead.
CalendarDate JulianToClockDate(double julianDate, int secondDecimals);

// A Gregorian date (of a Julian day number, in 64-bit arithmetic: right for day numbers up to
// some hundred billion either way).
struct CalendarDay {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
};

// Reading one typed number from a reply line. kNoValue: the line starts with a comma or a
// slash (the field keeps its value); kBlank: nothing on the line (read the next one).
enum class TypedNumber { kValue, kNoValue, kBlank, kInvalid };
TypedNumber ReadTypedReal(std::string_view line, double& value);
TypedNumber ReadTypedInteger(std::string_view line, std::int16_t& value);

}  // namespace deskeph::shell
