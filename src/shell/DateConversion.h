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

// The Gregorian date of a Julian day number, by the same algorithm in 64-bit arithmetic: right
// for day numbers up to some hundred billion either way.
struct CalendarDay {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
};
CalendarDay CalendarOfDayNumber(std::int64_t dayNumber);

// Reading one typed number from a reply line. kNoValue: the line starts with a comma or a
// slash (the field keeps its value); kBlank: nothing on the line (read the next one).
enum class TypedNumber { kValue, kNoValue, kBlank, kInvalid };
TypedNumber ReadTypedReal(std::string_view line, double& value);
TypedNumber ReadTypedInteger(std::string_view line, std::int16_t& value);

}  // namespace deskeph::shell
