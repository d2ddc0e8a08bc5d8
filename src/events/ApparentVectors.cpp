/*
 * Scales the direction of one full-accuracy apparent place by its distance, turned from AU to km,
 * or by a fixed length for a star.
 */
#include "events/ApparentVectors.h"

#include "ephemeris/Geometry.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::events {

bool ApparentVector(ephemeris::PlaceComputation& places, double jd, std::int16_t objectCode, ephemeris::Vector3& km,
                    double& semidiameter) {
  double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, magnitude = 0.0;
  if (places.ComputePlace(jd, ephemeris::kApparent, objectCode, ra, dec, distance, parallax, semidiameter,
                          magnitude, ephemeris::Accuracy::kFull) != 0) {
    // km is still untouched here, but semidiameter went into the call and may have changed.
    return false;
  }
  const bool star = objectCode < 0;
  km = ephemeris::VectorOfDirection(ra, dec, star ? kStarDistanceKm : distance * ephemeris::kilometresPerAu);
  if (star) semidiameter = 0.0;
  return true;
}

}  // namespace deskeph::events
