#include "cli/InitialValueChecks.h"

#include <charconv>
#include <cmath>

#include "shell/InitialValues.h"

namespace deskeph::cli {

namespace {

struct Limits {
  InitialValue which;
  const char* name;  // as the defaults file's messages name it
  double lowest;
  double highest;
  bool whole;
  const char* text;
};

constexpr Limits kLimits[] = {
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
  return kLimits[0];
}

// The shortest text that reads back as the value.
std::string Shortest(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

bool WithinLimits(InitialValue which, double value) {
  const Limits& limits = LimitsOf(which);
  return std::isfinite(value) && value >= limits.lowest && value <= limits.highest &&
         (!limits.whole || value == std::trunc(value));
}

std::string LimitText(InitialValue which) { return LimitsOf(which).text; }

std::string CheckDefaultsValues(const CommandLineOptions& options, const shell::InitialValues& values,
                                double intervalDays, const shell::DefaultsRead& read, const std::string& defaultsName) {
  if (read.unreadable) return {};  // the built-in values are used
  if (!options.height && !read.heightProblem.empty()) return defaultsName + ": Height line: " + read.heightProblem;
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
    if (value.replaced || WithinLimits(value.which, value.value)) continue;
    return defaultsName + ": " + LimitsOf(value.which).name + " " + Shortest(value.value) + ": " +
           LimitText(value.which) + " (give the option to replace it)";
  }
  return {};
}

}  // namespace deskeph::cli
