// The limits of the values a report starts from, one list for the options and the defaults file:
// a latitude of 100 is refused alike whether it is given as --lat or read from DE.DFT.
#pragma once

#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

enum class InitialValue { kStart, kInterval, kLines, kLatitude, kLongitude, kZone, kHeight };

// The Julian dates of the start dates the date texts can print: the years 1 to 9999.
inline constexpr double kFirstPrintableDate = 1721425.5;  // 0001 Jan 1, 0h
inline constexpr double kEndOfPrintableDates = 5373484.5;  // 10000 Jan 1, 0h

// A date typed as yymmdd.hhmmss names a day of the calendar (910230 does not) and a time of
// day below 24 h, with minutes and seconds below 60.
bool IsCalendarYymmdd(double value);

// Whether a value lies within its limits.
bool WithinLimits(InitialValue which, double value);

// What a value must be, as the messages say it: "not a latitude in degrees from -90 to 90 (north
// positive)".
std::string LimitText(InitialValue which);

// The start date (a Julian date, from --start or the file), which must lie in the years 1 to 9999,
// and the values of the defaults file (named defaultsName) that no option replaces, checked as
// the options are (but the longitude, which any number of turns gives as well); interval in days as
// converted. A Height line that gave no height counts as a bad
// height. Result empty, or the message (without "deskeph: "): "DE.DFT: latitude 100: not a
// latitude ...".
std::string CheckDefaultsValues(const CommandLineOptions& options, const shell::InitialValues& values,
                                double startDate, double intervalDays, const shell::DefaultsRead& read, const std::string& defaultsName);

}  // namespace deskeph::cli
