// The sky chart from the command line: the instant and the place from the options, the sky at
// that instant computed once, and its picture.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "reports/Session.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

// The faintest stars drawn when --mag is not given.
inline constexpr double kSkyChartMagnitudeLimit = 5.0;

// Runs the sky chart with the session's catalog and the initial values as the defaults file and
// the options made them (the options' height still to be applied). The instant is --start (UT),
// or else the end of nautical twilight of the night the tonight report shows for the start date
// (zone midnight when there is none). Output and status as RunReport.
int RunSkyChart(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& values,
                std::string& out, std::string& errors);

}  // namespace deskeph::cli
