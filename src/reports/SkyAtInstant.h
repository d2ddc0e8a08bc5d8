// The whole sky from a place at one instant: the altitude and azimuth rows of the altaz table for
// the Sun, the Moon, the planets and every star of the catalog in memory, the Moon's phase, and
// the ecliptic. Numbers only; the sky chart draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "reports/AltAzTable.h"

namespace deskeph::reports {

// One object: its code (a BodyId, or -k for the star in slot k of the catalog in memory), its
// name (a body's, or the star's proper name as the catalog gives it, trimmed; may be empty), its
// magnitude (stars; NaN for the bodies) and its row of the altaz table at the instant.
struct SkyObject {
  std::int16_t code = 0;
  std::string name;
  std::string designation;  // a star's first name in the catalog (the Bayer letter and constellation)
  double magnitude = 0.0;
  AltAzRow position;
};

// The Moon's phase: the illuminated fraction (0 to 1, the physical ephemeris') and the direction
// of its bright limb, the Sun's direction from the Moon along the sphere of the sky, degrees from
// the direction toward the zenith through the direction of increasing azimuth.
struct MoonPhase {
  double illuminatedFraction = 0.0;
  double brightLimbBearing = 0.0;
};

// A point of the ecliptic of date: longitude (degrees) and where it stands, as the altaz rows.
struct EclipticPoint {
  double longitude = 0.0;
  double azimuth = 0.0;
  double apparentAltitude = 0.0;
};

struct SkyAtInstant {
  double ut = 0.0;  // UT Julian date
  std::vector<SkyObject> bodies;  // the Sun, the Moon, Mercury to Neptune: all of them, up or not
  std::vector<SkyObject> stars;   // the stars at magnitude brighter than the limit, up or not
  MoonPhase moon;
  std::vector<EclipticPoint> ecliptic;  // every kEclipticStep degrees of longitude, 0 to 360
  bool complete = false;  // false when the instant is outside the ephemeris span
};

inline constexpr double kEclipticStep = 2.0;

// The sky at the UT Julian date ut for place, with the stars of the catalog in memory (its slots
// in use) whose magnitude is below magnitudeLimit. The ephemeris is used at its accuracy level as
// it stands (the sky reports set it to 1).
SkyAtInstant ComputeSkyAtInstant(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                 ephemeris::PrecessionNutation& precessionNutation,
                                 const catalog::CatalogMemory& catalog, const ephemeris::GeodeticPlace& place,
                                 double ut, double magnitudeLimit);

}  // namespace deskeph::reports
