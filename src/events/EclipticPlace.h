// The apparent geocentric ecliptic place of a body: the positions report's apparent right ascension
// and declination (true equator and equinox of date) referred to the true ecliptic of date.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::events {

// longitude [0, 360) and latitude, degrees, on the apparent ecliptic of date; ra hours and dec
// degrees, the apparent place; distance AU, the geometric distance between the centres. All NaN
// when the date is outside the part of the span where the place can be computed.
struct EclipticPlace {
  double longitude;
  double latitude;
  double distance;
  double ra;
  double dec;
};

// The true obliquity of the ecliptic (mean obliquity plus the nutation in obliquity, all 106
// terms), radians, at the TDT date jd.
double TrueObliquity(double jd);

// The first and last TDT dates at which every body's apparent place can be computed from the
// year's tables: the light-time of the farthest body (Pluto, under a quarter of a day) is kept
// clear of the start of the span.
double FirstPlaceDate(const ephemeris::Ephemeris& ephemeris);
double LastPlaceDate(const ephemeris::Ephemeris& ephemeris);

// The apparent ecliptic place of body (a BodyId, not the Earth) at the TDT date jd, from
// PlaceComputation::ComputePlace at the ephemeris' accuracy (events set it to 1, full). Outside
// FirstPlaceDate..LastPlaceDate the place is not computed (and no span message is written).
EclipticPlace ApparentEclipticPlace(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
                                    double jd, std::int16_t body);
// The same with the true obliquity (radians) at jd given.
EclipticPlace ApparentEclipticPlace(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
                                    double jd, std::int16_t body, double trueObliquity);

// ApparentEclipticPlace kept by body and date: the event functions sample the same dates of the
// same bodies many times over (the Sun in every elongation), and a place costs a microsecond.
class EclipticPlaces {
 public:
  EclipticPlaces(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris)
      : places_(places), ephemeris_(ephemeris) {}

  const EclipticPlace& At(std::int16_t body, double jd);

 private:
  ephemeris::PlaceComputation& places_;
  const ephemeris::Ephemeris& ephemeris_;
  std::array<std::unordered_map<double, EclipticPlace>, 11> kept_;
  // The obliquity of each date, which the bodies at that date share.
  std::unordered_map<double, double> obliquities_;
};

}  // namespace deskeph::events
