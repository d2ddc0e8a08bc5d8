// One object in the sky of one place: its topocentric apparent place, hour angle, azimuth and
// altitude at a TDT instant, from the place provider.
#pragma once

#include <cstdint>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/PlaceProvider.h"

namespace deskeph::events {

// Computed with the program's place computation at full accuracy.
class ObserverSky {
 public:
  ObserverSky(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
              const ephemeris::GeodeticPlace& place, std::int16_t objectCode)
      : provider_(places, ephemeris), place_(place), objectCode_(objectCode) {}

  // The state at the TDT date jd; false (state unchanged) outside the ephemeris span.
  bool At(double jd, SkyState& state) const { return provider_.Seen(objectCode_, place_, jd, state); }

  const ephemeris::GeodeticPlace& place() const { return place_; }
  std::int16_t objectCode() const { return objectCode_; }

 private:
  PlaceProvider provider_;
  ephemeris::GeodeticPlace place_;
  std::int16_t objectCode_;
};

}  // namespace deskeph::events
