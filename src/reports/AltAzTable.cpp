/*
 * Samples an observer's sky at evenly spaced UT instants, one row for each, and ends the table
 * early at the first instant the sky cannot supply.
 */
#include "reports/AltAzTable.h"

#include "ephemeris/TimeAndVectors.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

std::vector<AltAzRow> ComputeAltAz(const events::ObserverSky& sky, const ephemeris::Ephemeris& ephemeris,
                                   double firstUt, double step, int lines) {
  std::vector<AltAzRow> rows;
  rows.reserve(static_cast<std::size_t>(lines > 0 ? lines : 0));
  // deltaT is in seconds and Julian dates are in days. The sky is asked at the shifted instant,
  // while the row keeps the UT one.
  const double tdtMinusUt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  for (int line = 0; line < lines; ++line) {
    const double ut = firstUt + line * step;
    events::SkyState state;
    if (!sky.At(ut + tdtMinusUt, state)) break;
    AltAzRow row;
    row.julianDateUt = ut;
    row.azimuth = state.azimuth;
    row.altitude = state.altitude;
    row.apparentAltitude = state.altitude + Refraction(state.altitude);
    row.semidiameter = state.semidiameter;
    row.distance = state.distance;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace deskeph::reports
