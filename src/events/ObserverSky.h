// An object in the observer's sky at a TDT instant: its topocentric apparent place, hour angle,
// azimuth and altitude, and the zeros of a function of them found from shared samples.
#pragma once

#include <cstdint>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/EventSearch.h"

namespace deskeph::events {

// Where an object stands for the observer. Angles in degrees except the hour angle (hours,
// (-12, 12], west positive); altitude without refraction, of the centre.
struct SkyState {
  double jd = 0.0;            // TDT Julian date
  double ra = 0.0;            // topocentric apparent right ascension, hours
  double dec = 0.0;           // topocentric apparent declination, degrees
  double distance = 0.0;      // AU (0 for a star)
  double semidiameter = 0.0;  // degrees (0 for a star)
  double hourAngle = 0.0;
  double azimuth = 0.0;       // from north through east, [0, 360)
  double altitude = 0.0;
};

// One object seen from one place, computed with the program's place computation at the
// ephemeris' accuracy level as it stands (set it to 1 for full accuracy before use).
class ObserverSky {
 public:
  ObserverSky(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
              const ephemeris::GeodeticPlace& place, std::int16_t objectCode)
      : places_(places), ephemeris_(ephemeris), place_(place), objectCode_(objectCode) {}

  // The state at the TDT date jd; false (state unchanged) outside the ephemeris span.
  bool At(double jd, SkyState& state) const;

  const ephemeris::GeodeticPlace& place() const { return place_; }
  std::int16_t objectCode() const { return objectCode_; }

 private:
  ephemeris::PlaceComputation& places_;
  const ephemeris::Ephemeris& ephemeris_;
  ephemeris::GeodeticPlace place_;
  std::int16_t objectCode_;
};

// The zeros of f between times.front() and times.back(), given its values at those increasing
// times (NaN where it could not be computed): each sign change of neighbours is refined; where
// three neighbours turn without changing sign and the middle one lies within nearZero of 0, the
// turning point is located and a pair of zeros hidden between the samples is found around it. The
// samples must be close enough that f turns at most once between three of them. Time order.
std::vector<Crossing> ZerosFromSamples(const TimeFunction& f, const std::vector<double>& times,
                                       const std::vector<double>& values, double nearZero, double tolerance);

}  // namespace deskeph::events
