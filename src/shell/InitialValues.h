// The initial values shared by all reports, and the defaults file they may come from.
#pragma once

#include <cstdint>
#include <string>

namespace deskeph::shell {

class ReportSink;

struct InitialValues {
  double startDate = 910101.0;  // Julian date, or yymmdd.hhmmss, as typed
  double latitude = 40.0;       // degrees, north positive
  double longitude = -90.0;     // degrees, east positive
  double interval = 1.0;        // days, or d.hhmmss, as typed
  std::int16_t lineCount = 5;
  std::int16_t timeZone = -6;   // zone time minus UT, hours
  double height = 0.0;          // metres above the WGS84 ellipsoid (the optional seventh line)
};

// The heights an observer may be given, metres above the ellipsoid.
inline constexpr double kLowestHeight = -12000.0;
inline constexpr double kHighestHeight = 100000.0;

// The built-in start date of the tables of a year: January 1 typed as yymmdd (910101 for 1991);
// where yymmdd would not give that day, the Julian date of its 0h: for 2000 (000101 is a number
// of days) 2451544.5, for 2050 to 2059 (500101 is 1950) 2469807.5 to 2473094.5.
double BuiltInStartDate(int year);

// A start date (as typed) that names a Julian date before firstDate or after lastDate, the span
// of the tables of `year`, is replaced by the year's own start date; true when it was. A value
// that is no date (at most 999) is left alone.
bool KeepStartInsideTables(InitialValues& values, int year, double firstDate, double lastDate);

// What became of the defaults file, and what reading it found besides the values.
enum class DefaultsFile : std::uint8_t { kRead, kMissing, kUnreadable };
struct DefaultsRead {
  // kUnreadable: missing values or a field not a number, and the built-in values stay.
  DefaultsFile file = DefaultsFile::kMissing;
  std::string heightProblem;  // a Height line that gives no height: what is wrong with it
};

// Reads the six values from the defaults file when it exists, and the height from a seventh line
// when there is one (the label in 19 columns, the value in the next 13, a decimal point not
// needed). A file that cannot be read, ends early or holds a field that is not a number gives two
// messages and changes nothing. A Height line that holds no height in range gives two messages
// of its own and costs only the height: the six values are taken and the height stays 0.
DefaultsRead LoadDefaults(InitialValues& values, ReportSink& sink, const std::string& path = "DE.DFT");

}  // namespace deskeph::shell
