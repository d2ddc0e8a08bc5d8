// The program's geocentric apparent places (PlaceComputation, the positions report's chain) as
// vectors, for the searches that measure discs and shadows: km on the true equator and equinox of
// date, apparent direction, geometric distance.
#pragma once

#include <cstdint>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/Vector3.h"

namespace deskeph::events {

// A body (0..10, a BodyId) or a catalog star (-slot) at the TDT date jd: its vector (km; a star's
// is its unit direction times kStarDistanceKm) and its semidiameter (arcseconds; 0 for a star).
// False outside the ephemeris span.
inline constexpr double kStarDistanceKm = 1.0e15;
bool ApparentVector(ephemeris::PlaceComputation& places, double jd, std::int16_t objectCode, ephemeris::Vector3& km,
                    double& semidiameter);

}  // namespace deskeph::events
