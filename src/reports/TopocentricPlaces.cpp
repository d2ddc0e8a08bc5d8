/*
 * Steps through equally spaced instants and turns each into a row of topocentric coordinates,
 * ending at the first instant that cannot be computed.
 */
#include "reports/TopocentricPlaces.h"

namespace deskeph::reports {

namespace {
// The positions report's places: every term.
constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kFull;
}  // namespace

std::vector<TopocentricRow> ComputeTopocentricPlaces(ephemeris::PlaceComputation& places,
                                                     const ephemeris::Ephemeris& ephemeris, std::int16_t objectCode,
                                                     const ephemeris::GeodeticPlace& place, double first, double step,
                                                     int lines) {
  std::vector<TopocentricRow> rows;
  for (int line = 0; line < lines; ++line) {
    // Multiplying from first, instead of adding step repeatedly, keeps rounding errors from
    // building up over a long table.
    const double jd = first + line * step;
    ephemeris::TopocentricPlace topo;
    // Rows already made are kept, so the result can be shorter than lines, or empty.
    if (ephemeris::ComputeTopocentricPlace(places, ephemeris, objectCode, place, jd, topo, kAccuracy) != 0) break;
    rows.push_back({jd, topo.ra, topo.dec, topo.distance});
  }
  return rows;
}

}  // namespace deskeph::reports
