// The command line: the options and the report they ask for, read with getopt_long.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/YearEphemeris.h"
#include "events/Phenomena.h"

namespace deskeph::cli {

// The reports the command line can run, each one menu function.
enum class ReportKind { kApparent, kAstrometric, kHeliocentric, kBarycentric, kPhysical, kSidereal, kRiseSet,
                        kNavigation, kDaily, kEvents, kAltAz, kTonight, kEclipses, kMoon, kOccultations,
                        kTransits, kSkyChart, kPlanets };

// Output formats; their names are a list in cli/ReportTable.cpp.
enum class OutputFormat { kText, kRecords, kCsv, kSvg, kIcs };

struct CommandLineOptions {
  bool help = false;
  bool version = false;
  std::optional<ReportKind> report;
  std::string object;  // as the menu would be given it
  // Values that override the defaults file; a start date is held as a Julian date and an
  // interval as days, so that the menu's conversion takes them as they are.
  std::optional<double> startDate;
  std::optional<double> intervalDays;
  std::optional<int> lineCount;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<int> timeZone;
  std::optional<std::string> catalog;   // a number or a file name, as F9 takes it
  std::optional<std::string> defaults;  // in place of ./DE.DFT
  std::optional<std::string> output;    // records also appended to this file, as F2 does
  OutputFormat format = OutputFormat::kText;
  bool rotation = false;  // physical: the rotation table instead of illumination
  bool twilight = false;  // riseset: the twilight table as well
  std::optional<int> year;  // the tables of this year (1960 to 2059) in place of the built-in ones
  std::optional<double> days;                  // events, eclipses: the window's length, days
  std::vector<events::EventGroup> onlyGroups;  // events: the groups of every --only (empty: all)
  std::optional<double> magnitudeLimit;        // --mag: occultations, the stars brighter than this;
                                               // skychart, the faintest stars drawn
  std::optional<double> height;  // metres above the WGS84 ellipsoid (the sky reports, eclipses)
  bool exact = false;        // riseset: true crossings found with the event search
  bool topocentric = false;  // apparent: places seen from the observer
  std::uint32_t given = 0;   // the options given, as bits of cli::Option (cli/ReportTable.h)
};

// Reads the arguments (argv[0] is the program). Returns false with a message (without the
// "deskeph: " prefix) when an option, a value or the report is not understood.
bool ParseCommandLine(int argc, char** argv, CommandLineOptions& options, std::string& error);

// Arguments that only concern the interactive program: none, or --defaults and --year alone.
bool IsInteractive(const CommandLineOptions& options);

// Readers of option values, exposed for their tests. DATE: a Julian date, yymmdd.hhmmss as the
// menu takes it, or ISO 8601 (in the report's time scale); result a Julian date. STEP: days, or
// a number with d, h, m or s.
bool ParseDate(std::string_view text, double& julianDate);
bool ParseStep(std::string_view text, double& days);

std::string UsageText();
// The version, and the year, span and source of the tables (the built-in ones unless given).
std::string VersionText(const ephemeris::YearEphemeris& year = ephemeris::kBuiltInEphemeris,
                        const std::string& source = "");

// The report's name on the command line.
std::string_view ReportName(ReportKind kind);

// The span of the tables as --version and the refusals of a window state it:
// "1990-12-17 to 1992-01-26 (JD 2448240.5 to 2448640.5, TDB)".
std::string SpanText(const ephemeris::EphemerisSpan& span);

}  // namespace deskeph::cli
