// The daylight chart drawn from the exact rise, set and twilight crossings of the Sun.
#pragma once

#include <string>

#include "cli/DaylightChart.h"
#include "events/ObserverSky.h"

namespace deskeph::cli {

// The chart of lineCount days of zone time from the day that begins at firstDayUt (UT Julian
// date of its zone midnight), for the Sun seen by sky: each day's pass, from the rise and
// twilight crossings before its transit to those after it, as exact crossings. False (svg
// untouched) when the days leave the ephemeris span.
bool ExactDaylightChart(const events::ObserverSky& sky, const ephemeris::Ephemeris& ephemeris, double firstDayUt,
                        int lineCount, const ChartPlace& place, std::string& svg);

}  // namespace deskeph::cli
