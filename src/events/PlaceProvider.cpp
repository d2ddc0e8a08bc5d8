/*
 * Serves the event searches with geocentric places from a store keyed by body and exact date, and
 * with observers' places computed afresh. Ecliptic and Equatorial both go through At, which tries
 * each body and date once and remembers a failure as well. Ecliptic completes the kept entry on
 * first demand, so callers of Equatorial never cause the conversion.
 */
#include "events/PlaceProvider.h"

#include "ephemeris/Topocentric.h"

namespace deskeph::events {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// body indexes kept_ unchecked, so a star's negative code must not come here. The reference
// survives later insertions, since an unordered_map's elements stay put when it rehashes.
PlaceProvider::Kept& PlaceProvider::At(std::int16_t body, double jd) {
  // One look-up whether the date is kept or not.
  const auto [slot, added] = kept_[static_cast<std::size_t>(body)].try_emplace(jd);
  Kept& entry = slot->second;
  if (!added) return entry;
  // Set before the date test, so an entry that gets no place reads as NaN.
  entry.place = EclipticPlace{kNaN, kNaN, kNaN, kNaN, kNaN};
  if (Inside(jd)) {
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
    if (places_.ComputePlace(jd, ephemeris::kApparent, body, ra, dec, distance, parallax, semidiameter, magnitude,
                             kAccuracy) == 0) {
      entry.computed = true;
      entry.place.ra = ra;
      entry.place.dec = dec;
      entry.place.distance = distance;
    }
  }
  return entry;
}

const EclipticPlace& PlaceProvider::Ecliptic(std::int16_t body, double jd) {
  Kept& kept = At(body, jd);
  if (kept.computed && !kept.ecliptic) {
    const auto [obliquity, added] = obliquities_.try_emplace(jd, 0.0);
    // The 0.0 is only a placeholder, replaced before use when the date is new.
    if (added) obliquity->second = TrueObliquity(jd);
    ephemeris::EclipticOfDirection(kept.place.ra, kept.place.dec, obliquity->second, kept.place.longitude,
                                   kept.place.latitude);
    kept.ecliptic = true;
  }
  return kept.place;
}

bool PlaceProvider::Equatorial(std::int16_t body, double jd, double& ra, double& dec, double& distance) {
  const Kept& kept = At(body, jd);
  if (!kept.computed) return false;
  ra = kept.place.ra;
  dec = kept.place.dec;
  distance = kept.place.distance;
  return true;
}

bool PlaceProvider::Seen(std::int16_t objectCode, const ephemeris::GeodeticPlace& observer, double jd,
                         SkyState& state) const {
  // Tested first, so state keeps its old values.
  if (!Inside(jd)) return false;
  ephemeris::TopocentricPlace topo;
  if (ephemeris::ComputeTopocentricPlace(places_, ephemeris_, objectCode, observer, jd, topo, kAccuracy) != 0) {
    return false;
  }
  state.jd = jd;
  state.ra = topo.ra;
  state.dec = topo.dec;
  state.distance = topo.distance;
  // Arcseconds to degrees: 960 becomes 0.267.
  state.semidiameter = topo.semidiameter / 3600.0;
  state.hourAngle = ephemeris::HourAngle(topo.localSiderealTime, topo.ra);
  ephemeris::HorizonFromEquator(state.hourAngle, topo.dec, observer.latitude, state.azimuth, state.altitude);
  return true;
}

}  // namespace deskeph::events
