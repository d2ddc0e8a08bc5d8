// The places the event searches read: the apparent geocentric places of the bodies, kept by body
// and date, and an object's place in an observer's sky.
//
// The searches sample the same dates of the same bodies many times over (the Sun in every
// elongation, the Sun and the Moon in every shadow function of an eclipse), and a place costs a
// microsecond: each geocentric place is computed once. The places are PlaceComputation's (the
// positions report's), at full accuracy.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/EclipticPlace.h"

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

class PlaceProvider {
 public:
  static constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kFull;

  // Places at the TDT dates first..last only (outside them none is computed and no span message
  // is written); without them, wherever the ephemeris gives one.
  PlaceProvider(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
                double first = -std::numeric_limits<double>::infinity(),
                double last = std::numeric_limits<double>::infinity())
      : places_(places), ephemeris_(ephemeris), first_(first), last_(last) {}

  double first() const { return first_; }
  double last() const { return last_; }
  bool Inside(double jd) const { return jd >= first_ && jd <= last_; }

  // The apparent geocentric place of body (a BodyId, not the Earth) at the TDT date jd, with its
  // longitude and latitude on the true ecliptic of date (the obliquity kept by date); all NaN
  // where no place is computed.
  const EclipticPlace& Ecliptic(std::int16_t body, double jd);

  // The same place without the ecliptic: ra hours, dec degrees, distance AU; false where none is
  // computed.
  bool Equatorial(std::int16_t body, double jd, double& ra, double& dec, double& distance);

  // objectCode (a BodyId, or -k for the catalog star in slot k) in the sky of observer at the TDT
  // date jd: the topocentric apparent place and the horizon coordinates. Not kept: a search asks
  // for each date of an observer's sky once and keeps its samples itself. False (state
  // unchanged) where no place is computed.
  bool Seen(std::int16_t objectCode, const ephemeris::GeodeticPlace& observer, double jd, SkyState& state) const;

 private:
  struct Kept {
    EclipticPlace place;
    bool computed = false;  // a place at all
    bool ecliptic = false;  // its longitude and latitude filled in
  };
  Kept& At(std::int16_t body, double jd);

  ephemeris::PlaceComputation& places_;
  const ephemeris::Ephemeris& ephemeris_;
  double first_;
  double last_;
  std::array<std::unordered_map<double, Kept>, 11> kept_;
  // The obliquity of each date, which the bodies at that date share.
  std::unordered_map<double, double> obliquities_;
};

}  // namespace deskeph::events
