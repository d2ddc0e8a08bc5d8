/*
 * Turns a body's apparent right ascension and declination into ecliptic longitude and latitude
 * with the true obliquity of the date, and keeps what it has computed. EclipticPlaces::At looks in
 * the body's own map first, then takes the date's obliquity from a map shared by the bodies, and
 * only then has ApparentEclipticPlace compute. That function tests the date against the span
 * before it asks for a place, and a failed place is kept as NaN like a good one.
 */
#include "events/EclipticPlace.h"

#include <cmath>
#include <limits>

#include "ephemeris/Geometry.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::events {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kArcsecondsPerRadian = 206264.80624709636;
// More than Pluto's light time, days; the same margin is kept from the end of the span for TDB - TDT.
constexpr double kSpanMargin = 0.25;
}  // namespace

double TrueObliquity(double jd) {
  const double t = (jd - ephemeris::j2000) / ephemeris::daysPerJulianCentury;
  double dpsi = 0.0;
  double deps = 0.0;
  ephemeris::NutationAngles(t, 1, dpsi, deps);
  // Both terms are in arcseconds here, so they are added before the one conversion to radians.
  return (ephemeris::MeanObliquity(t) + deps) / kArcsecondsPerRadian;
}

double FirstPlaceDate(const ephemeris::Ephemeris& ephemeris) { return ephemeris.Year().span.firstDate + kSpanMargin; }
double LastPlaceDate(const ephemeris::Ephemeris& ephemeris) { return ephemeris.Year().span.lastDate - kSpanMargin; }

EclipticPlace ApparentEclipticPlace(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
                                    double jd, std::int16_t body) {
  return ApparentEclipticPlace(places, ephemeris, jd, body, TrueObliquity(jd));
}

EclipticPlace ApparentEclipticPlace(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
                                    double jd, std::int16_t body, double trueObliquity) {
  EclipticPlace place{kNaN, kNaN, kNaN, kNaN, kNaN};
  // Written as a negated range test so that a NaN date is turned away too.
  if (!(jd >= FirstPlaceDate(ephemeris) && jd <= LastPlaceDate(ephemeris))) return place;
  double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
  if (places.ComputePlace(jd, ephemeris::kApparent, body, ra, dec, distance, parallax, semidiameter, magnitude) != 0) {
    return place;
  }
  ephemeris::EclipticOfDirection(ra, dec, trueObliquity, place.longitude, place.latitude);
  place.distance = distance;
  place.ra = ra;
  place.dec = dec;
  return place;
}

const EclipticPlace& EclipticPlaces::At(std::int16_t body, double jd) {
  // The body number is itself the index, so it must lie in 0 to 10.
  auto& kept = kept_[static_cast<std::size_t>(body)];
  const auto found = kept.find(jd);
  if (found != kept.end()) return found->second;
  auto obliquity = obliquities_.find(jd);
  if (obliquity == obliquities_.end()) obliquity = obliquities_.emplace(jd, TrueObliquity(jd)).first;
  // The returned reference outlives later insertions, since an unordered_map does not move its
  // elements when it rehashes.
  return kept.emplace(jd, ApparentEclipticPlace(places_, ephemeris_, jd, body, obliquity->second)).first->second;
}

}  // namespace deskeph::events
