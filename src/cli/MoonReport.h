// The moon report of the command line: the Moon day by day (reports/MoonDayByDay.h) as text or
// csv. The views format the rows and compute nothing.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "reports/MoonDayByDay.h"
#include "reports/Session.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

// The text: a title, two heading lines and one line per row, at most 80 columns, LF line ends.
std::string MoonText(const std::vector<reports::MoonDayRow>& rows);
// The csv: the header and one row per date, CR LF line ends, numbers at full precision.
std::string MoonCsv(const std::vector<reports::MoonDayRow>& rows);

// Runs the report from the initial values as the defaults file and the options made them (the
// start, the step and the number of lines). Output and status as RunReport.
int RunMoonReport(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& values,
                  std::string& out, std::string& errors);

}  // namespace deskeph::cli
