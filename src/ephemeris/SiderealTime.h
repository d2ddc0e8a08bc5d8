// Greenwich mean and apparent sidereal time for a UT date.
#pragma once

#include <cstdint>

#include "ephemeris/StoredEphemeris.h"

namespace deskeph::ephemeris {

// Greenwich sidereal time gst in hours [0, 24) at the UT Julian date jdHigh + jdLow (split only for
// precision: whole days in jdHigh, the fraction in jdLow, or the whole date in jdHigh and 0).
// kind <= 0: mean sidereal time (IAU 1982 expression); kind >= 1: apparent, adding the equation
// of the equinoxes from the nutation series at the given accuracy.
void SiderealTime(Accuracy accuracy, double jdHigh, double jdLow, std::int16_t kind, double& gst);

}  // namespace deskeph::ephemeris
