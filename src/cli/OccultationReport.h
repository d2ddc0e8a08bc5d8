// The transits and occultations reports from the command line: the window and the place from the
// options, the search on the program's objects, and the chosen view of its rows.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "ephemeris/YearEphemeris.h"

namespace deskeph::cli {

// The checks of the options these reports take, after the report is known; false with a message.
bool CheckOccultationOptions(const CommandLineOptions& options, std::string& error);

// Run as RunEclipseReport runs the eclipses report (3 when the window reaches past the span).
int RunTransitReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                     const ephemeris::YearEphemeris& year);

}  // namespace deskeph::cli
