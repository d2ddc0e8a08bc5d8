// The views of the moon report: the Moon day by day (reports/MoonDayByDay.h) as text or csv.
// They format the rows and compute nothing.
#pragma once

#include <string>
#include <vector>

#include "reports/MoonDayByDay.h"

namespace deskeph::cli {

// The text: a title, two heading lines and one line per row, at most 80 columns, LF line ends.
std::string MoonText(const std::vector<reports::MoonDayRow>& rows);
// The csv: the header and one row per date, CR LF line ends, numbers at full precision.
std::string MoonCsv(const std::vector<reports::MoonDayRow>& rows);

}  // namespace deskeph::cli
