// The planets' year from the command line: the place, the zone and the days from the options,
// the rows computed once, and the chosen view of them (svg, text, records or csv).
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "reports/Session.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

// Runs the planets' year with the initial values as the defaults file and the options made them
// (the options' height still to be applied): the days of the year of the tables in zone time, or
// from the zone day of --start for --lines days (365 without --lines). Output and status as
// RunReport (3 when the days reach past the ephemeris span: the nights before it are given).
int RunPlanetsYear(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& values,
                   std::string& out, std::string& errors);

}  // namespace deskeph::cli
