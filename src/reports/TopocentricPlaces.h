// Apparent places seen from the observer, at a series of TDT instants.
#pragma once

#include <cstdint>
#include <vector>

#include "ephemeris/Topocentric.h"

namespace deskeph::reports {

// One line: TDT Julian date, topocentric apparent ra (hours) and dec (degrees), distance (AU; 0
// for a star).
struct TopocentricRow {
  double jd = 0.0;
  double ra = 0.0;
  double dec = 0.0;
  double distance = 0.0;
};

// Rows at first, first + step, ... (lines of them), up to the last instant inside the span.
std::vector<TopocentricRow> ComputeTopocentricPlaces(ephemeris::PlaceComputation& places,
                                                     const ephemeris::Ephemeris& ephemeris, std::int16_t objectCode,
                                                     const ephemeris::GeodeticPlace& place, double first, double step,
                                                     int lines);

}  // namespace deskeph::reports
