// The reports of the sky from a place, run from the command line: altaz, riseset --exact,
// tonight and apparent --topocentric. Each computes its rows once; the views here format them.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "reports/Session.h"

namespace deskeph::cli {

// True when the options ask for one of these reports.
bool IsSkyReport(const CommandLineOptions& options);

// Runs it with the session's catalog and the initial values as the defaults file and the
// options have made them (the options' height still to be applied). Output and status as
// RunReport.
int RunSkyReport(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& values,
                 std::string& out, std::string& errors);

}  // namespace deskeph::cli
