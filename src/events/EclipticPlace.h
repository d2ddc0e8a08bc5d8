// The apparent geocentric ecliptic place of a body: the positions report's apparent right ascension
// and declination (true equator and equinox of date) referred to the true ecliptic of date.
#pragma once

#include "ephemeris/StoredEphemeris.h"

namespace deskeph::events {

// longitude [0, 360) and latitude, degrees, on the apparent ecliptic of date; ra hours and dec
// degrees, the apparent place; distance AU, the geometric distance between the centres. All NaN
// when the date is outside the part of the span where the place can be computed
// (PlaceProvider.h computes and keeps them).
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

}  // namespace deskeph::events
