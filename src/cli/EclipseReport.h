// The eclipses report from the command line: the window and the place from the options, the
// eclipse search on the program's objects, and the chosen view of its rows.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "ephemeris/YearEphemeris.h"

namespace deskeph::cli {

// The window of a report of phenomena (eclipses, occultations, transits), UT Julian dates: the
// year of the tables, or from --start for --days days. kExitDone, or kExitUsage with a message.
int ReportWindow(const CommandLineOptions& options, const ephemeris::YearEphemeris& year, double& startUt,
                 double& endUt, std::string& errors);

// Runs the eclipses report as RunReport runs a report: the table into out, messages into errors,
// the exit status returned (3 when the window reaches past the ephemeris span).
int RunEclipseReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                     const ephemeris::YearEphemeris& year);

}  // namespace deskeph::cli
