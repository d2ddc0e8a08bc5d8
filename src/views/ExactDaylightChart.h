// The daylight chart drawn from the exact rise, set and twilight crossings of the Sun.
#pragma once

#include <string>
#include <vector>

#include "events/ExactRiseSet.h"
#include "views/DaylightChart.h"

namespace deskeph::cli {

// The request of the chart's rows: lineCount days of zone time from the day that begins at
// firstDayUt (UT Julian date of its zone midnight), and one day more at each end, the neighbours
// of the first and last days drawn; the Sun's upper limb and twilight.
events::ExactRiseSetRequest ExactDaylightChartRequest(double firstDayUt, int lineCount);

// The chart of the Sun's exact rows of that request: each day's pass, from the rise and twilight
// crossings before its transit to those after it. tdtMinusUt in days. False (svg untouched) when
// the rows do not reach the days to draw.
bool ExactDaylightChart(const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt, const ChartPlace& place,
                        std::string& svg);

}  // namespace deskeph::cli
