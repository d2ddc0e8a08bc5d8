/*
 * Checks the values a report starts from against one table of limits. WithinLimits and LimitText
 * both read that table through LimitsOf, so the test and the message for a value come from the
 * same row. CheckDefaultsValues applies them to the start date and to the values that no option
 * replaces, and returns the message of the first failure. Dates typed as yymmdd get a calendar
 * test of their own, since a plain range would let impossible days through.
 */
#include "cli/InitialValueChecks.h"

#include <charconv>
#include <cmath>

#include "shell/InitialValues.h"

namespace deskeph::cli {

namespace {

// Both limits are inclusive; whole also demands a value without a fraction.
struct Limits {
  InitialValue which;
  const char* name;  // as the defaults file's messages name it
  double lowest;
  double highest;
  bool whole;
  const char* text;
};

// The printable dates end just before 10000 Jan 1, 0h. As the upper limit is inclusive, it is set
// 1.0e-6 day, about 0.09 s, before that instant. The numbers in the texts are typed by hand and
// must be changed along with the limits.
constexpr Limits kLimits[] = {
    {InitialValue::kStart, "start date", kFirstPrintableDate, kEndOfPrintableDates - 1.0e-6, false,
     "not a date of the years 1 to 9999 (Julian dates 1721425.5 to 5373484.5)"},
    {InitialValue::kInterval, "interval", 0.0, 999.0, false,
     "not a step (days, or a number with d, h, m or s; 0 to 999 days)"},
    {InitialValue::kLines, "number of lines", 1.0, 32767.0, true, "not a number of lines from 1 to 32767"},
    {InitialValue::kLatitude, "latitude", -90.0, 90.0, false,
     "not a latitude in degrees from -90 to 90 (north positive)"},
    {InitialValue::kLongitude, "longitude", -360.0, 360.0, false,
     "not a longitude in degrees from -360 to 360 (east positive)"},
    {InitialValue::kZone, "time zone", -23.0, 23.0, true,
     "not a whole number of hours from -23 to 23 (zone time minus UT)"},
    {InitialValue::kHeight, "height", shell::kLowestHeight, shell::kHighestHeight, false,
     "not a height in metres above the WGS84 ellipsoid from -12000 to 100000"},
};

const Limits& LimitsOf(InitialValue which) {
  for (const Limits& limits : kLimits) {
    if (limits.which == which) return limits;
  }
  // Each enumerator has a row, so this return only serves a number outside the enumeration.
  return kLimits[0];
}

// The shortest text that reads back as the value.
std::string Shortest(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating null, so the end has to come from result.ptr.
  return std::string(text, result.ptr);
}

}  // namespace

bool IsCalendarYymmdd(double value) {
  // The range keeps the value to six digits before the point, so the conversion to int below
  // cannot overflow.
  if (!std::isfinite(value) || value < 0.0 || value >= 1000000.0) return false;
  const double whole = std::floor(value);
  const int yymmdd = static_cast<int>(whole);
  const int yy = yymmdd / 10000;
  const int month = yymmdd / 100 % 100;
  const int day = yymmdd % 100;
  // Two-digit years cover 1950 to 2049: 49 is 2049 and 50 is 1950.
  const int year = yy < 50 ? 2000 + yy : 1900 + yy;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  // hhmmss as the menu's conversion reads the fraction: to the sixth decimal.
  const auto clock = static_cast<long>(std::llround((value - whole) * 1.0e6));
  return clock / 10000 < 24 && clock / 100 % 100 < 60 && clock % 100 < 60;
}

bool WithinLimits(InitialValue which, double value) {
  const Limits& limits = LimitsOf(which);
  // An infinity or a value that is not a number fails before any comparison with the limits.
  return std::isfinite(value) && value >= limits.lowest && value <= limits.highest &&
         (!limits.whole || value == std::trunc(value));
}

std::string LimitText(InitialValue which) { return LimitsOf(which).text; }

// The order of the tests decides which message is given when several values are wrong.
std::string CheckDefaultsValues(const CommandLineOptions& options, const shell::InitialValues& values,
                                double startDate, double intervalDays, const shell::DefaultsRead& read, const std::string& defaultsName) {
  // The start, from the option or the file, in years the date texts can print.
  if (!WithinLimits(InitialValue::kStart, startDate)) {
    const std::string given = options.startDate ? "--start " + Shortest(startDate) : defaultsName + ": start date";
    return given + ": " + LimitText(InitialValue::kStart);
  }
  if (read.file == shell::DefaultsFile::kUnreadable) return {};  // the built-in values are used
  if (!options.height && !read.heightProblem.empty()) return defaultsName + ": Height line: " + read.heightProblem;
  // A start typed as yymmdd must name a day, as the option's must.
  const double typed = std::fabs(values.startDate);
  if (!options.startDate && typed > 999.0 && typed <= 999999.0 && !IsCalendarYymmdd(typed)) {
    return defaultsName + ": start date " + Shortest(values.startDate) +
           ": not a day of the calendar as yymmdd.hhmmss (give --start to replace it)";
  }
  // The interval comes from the converted argument, not from the file's own number, because its
  // limits are in days.
  const struct {
    bool replaced;
    InitialValue which;
    double value;
  } taken[] = {
      // The longitude is an angle of any number of turns, brought into -180..+180 as the menu does.
      {options.intervalDays.has_value(), InitialValue::kInterval, intervalDays},
      {options.lineCount.has_value(), InitialValue::kLines, static_cast<double>(values.lineCount)},
      {options.latitude.has_value(), InitialValue::kLatitude, values.latitude},
      {options.timeZone.has_value(), InitialValue::kZone, static_cast<double>(values.timeZone)},
      {options.height.has_value(), InitialValue::kHeight, values.height},
  };
  for (const auto& value : taken) {
    // A bad value in the file does no harm when an option replaces it, so it is passed over
    // without a message.
    if (value.replaced || WithinLimits(value.which, value.value)) continue;
    return defaultsName + ": " + LimitsOf(value.which).name + " " + Shortest(value.value) + ": " +
           LimitText(value.which) + " (give the option to replace it)";
  }
  return {};
}

}  // namespace deskeph::cli
