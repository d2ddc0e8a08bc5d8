// Where on the Earth a solar eclipse is seen: the central line and the northern and southern
// limits of the total or annular path, the northern and southern limits of the partial eclipse,
// the places where the eclipse begins or ends at sunrise or sunset, and the point of greatest
// eclipse. Computed from the eclipse search's shadow geometry (Eclipses.h), minute by minute of
// UT over the eclipse; numbers only.
#pragma once

#include <cstdint>
#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Eclipses.h"

namespace deskeph::events {

enum class PathCurve : std::uint8_t {
  kCentralLine,
  kCentralNorth,  // the northern limit of totality or annularity
  kCentralSouth,
  kPartialNorth,  // the northern limit of the partial eclipse
  kPartialSouth,
  kBeginsAtSunrise,  // the eclipse begins (first contact) as the Sun rises
  kEndsAtSunrise,    // the eclipse ends (last contact) as the Sun rises
  kBeginsAtSunset,
  kEndsAtSunset,
};

// A place of a curve: UT Julian date, geodetic latitude and east longitude (degrees).
struct PathPoint {
  double ut = 0.0;
  double latitude = 0.0;
  double longitude = 0.0;
};

// One unbroken run of a curve, in time order; a curve that leaves the Earth and comes back, or
// that has two branches at once, is several runs.
struct PathRun {
  PathCurve curve = PathCurve::kCentralLine;
  std::vector<PathPoint> points;
};

struct EclipsePath {
  std::vector<PathRun> runs;
  PathPoint greatest;  // the point of greatest eclipse
};

// Minutes between the points of the curves.
inline constexpr double kPathStepMinutes = 1.0;

// The path of the solar eclipse row (a row of FindEclipses, from the same tables), sampled at
// the whole minutes of UT from its first to its last contact (P1 to P4). Sets the ephemeris to
// full accuracy.
EclipsePath ComputeEclipsePath(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places,
                               const EclipseRow& row);

}  // namespace deskeph::events
