// The planets' year as text and csv: the rows of reports/PlanetsYear.h day by day of zone time,
// the Sun's twilights, rise and set and each planet's rise, transit and set. They format the rows
// and compute nothing.
#pragma once

#include <string>
#include <vector>

#include "reports/PlanetsYear.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

// Two tables of at most 80 columns, code page 437, no carriage control: the Sun's, then the
// planets'. "----" where the day has no such event, "****" where the body stays up all day.
std::vector<std::string> PlanetsYearText(const reports::PlanetsYear& year, const shell::InitialValues& values);

// One row a day: the zone date, then the first instant of each event of the day in zone time
// (ISO 8601 with the zone's offset, to the second), empty where there is none; CR LF line ends.
std::string PlanetsYearCsv(const reports::PlanetsYear& year, int zone);

}  // namespace deskeph::cli
