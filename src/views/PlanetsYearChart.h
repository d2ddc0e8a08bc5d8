// The planets' year as a picture: an SVG chart of the nights of the year (noon to noon in zone
// time) with the Sun's day and twilights as bands, Mercury to Saturn's rise, transit and set as
// curves within the night, the new and full Moons and the planets' conjunctions and oppositions.
// It draws the rows of reports/PlanetsYear.h and computes nothing of the sky.
#pragma once

#include <string>

#include "views/DaylightChart.h"
#include "reports/PlanetsYear.h"

namespace deskeph::cli {

// The chart's fixed geometry, SVG user units: the same for every place and year, its columns
// those of the daylight chart. Night index i (0 for the first) is the column from DayX(i) to
// DayX(i + 1); the night runs from its zone noon at the plot's top, through midnight in the
// middle, to the next noon at its foot.
struct PlanetsYearGeometry {
  static constexpr double kWidth = ChartGeometry::kWidth;
  static constexpr double kHeight = 900.0;
  static constexpr double kPlotLeft = ChartGeometry::kPlotLeft;
  static constexpr double kPlotTop = 120.0;
  static constexpr double kPlotWidth = ChartGeometry::kPlotWidth;
  static constexpr double kPlotHeight = 600.0;
  static double DayX(double index, int nightCount) { return ChartGeometry::DayX(index, nightCount); }
  // hours: since the night's zone noon, 0 to 24.
  static double HourY(double hours) { return kPlotTop + kPlotHeight * hours / 24.0; }
};

// The band of the Sun (as the daylight chart's) at the UT Julian date ut, from the Sun's rows.
SkyBand SunBandAt(const reports::PlanetsYear& year, double ut);

// The SVG document of the rows for the place (its zone the chart's time).
std::string PlanetsYearSvg(const reports::PlanetsYear& year, double firstDayUt, const ChartPlace& place);

}  // namespace deskeph::cli
