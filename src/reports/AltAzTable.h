// The altitude and azimuth table: an object seen from the observer at a series of UT instants.
#pragma once

#include <vector>

#include "events/ObserverSky.h"

namespace deskeph::reports {

// One line of the table. Angles in degrees; semidiameter 0 for objects without a disc.
struct AltAzRow {
  double julianDateUt = 0.0;
  double azimuth = 0.0;           // from north through east, [0, 360)
  double altitude = 0.0;          // of the centre, without refraction
  double apparentAltitude = 0.0;  // with the program's refraction
  double semidiameter = 0.0;      // topocentric, of the Sun and the Moon
  double distance = 0.0;          // topocentric, AU (0 for a star)
};

// Rows at firstUt, firstUt + step, ... (lines of them; UT Julian dates), up to the last instant
// inside the ephemeris span.
std::vector<AltAzRow> ComputeAltAz(const events::ObserverSky& sky, const ephemeris::Ephemeris& ephemeris,
                                   double firstUt, double step, int lines);

}  // namespace deskeph::reports
