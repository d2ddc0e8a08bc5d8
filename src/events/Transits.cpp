#include "events/Transits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/TimeAndVectors.h"
#include "ephemeris/Topocentric.h"
#include "events/ApparentVectors.h"
#include "events/EventSearch.h"
#include "events/ShadowGeometry.h"

namespace deskeph::events {

namespace {

using ephemeris::Vector3;
using shadow::Minus;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kArcsecondsPerRadian = 180.0 * 3600.0 / ephemeris::kPi;
// A transit lasts under nine hours: each contact lies within this many days of the greatest.
constexpr double kHalfReach = 0.4;
// Samples of the separation from the Sun: at most one turn in two steps (the planet's
// conjunctions and elongations are weeks apart).
constexpr double kSampleStep = 2.0;

// The Sun and the planet, seen from an observer (km; the Earth's centre when zero): the
// separation of the centres and the two semidiameters, arcseconds.
struct Discs {
  double separation = 0.0;
  double sun = 0.0;
  double planet = 0.0;
  double sunAltitude = 0.0;  // for an observer at a place
  double sunDistance = 0.0;  // km
};

class TransitSky {
 public:
  TransitSky(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, std::int16_t planet)
      : ephemeris_(ephemeris), places_(places), planet_(planet) {
    first_ = ephemeris.Year().span.firstDate + 0.02;
    last_ = ephemeris.Year().span.lastDate - 0.02;
  }
  double first() const { return first_; }
  double last() const { return last_; }

  // The discs from the Earth's centre (no place) or from the place, at the TDT date jd.
  bool At(double jd, const ephemeris::GeodeticPlace* place, Discs& d) {
    if (!(jd >= first_ && jd <= last_)) return false;
    Vector3 sun{}, planet{};
    double sunSd = 0.0, planetSd = 0.0;
    if (!ApparentVector(places_, jd, ephemeris::kSun, sun, sunSd) ||
        !ApparentVector(places_, jd, planet_, planet, planetSd)) {
      return false;
    }
    const double planetRadiusKm = ephemeris::Length(planet) * std::sin(planetSd / kArcsecondsPerRadian);
    if (place != nullptr) {
      const double gast = ephemeris::ApparentSiderealTimeAtTdt(ephemeris_, jd, ephemeris::Accuracy::kFull);
      const Vector3 observer = shadow::ObserverKm(*place, gast);
      d.sunAltitude = shadow::AltitudeFrom(sun, *place, observer, gast);
      sun = Minus(sun, observer);
      planet = Minus(planet, observer);
    }
    d.sunDistance = ephemeris::Length(sun);
    d.separation = ephemeris::AngleBetween(sun, planet) * kArcsecondsPerRadian;
    d.sun = std::asin(shadow::kSunRadiusKm / d.sunDistance) * kArcsecondsPerRadian;
    d.planet = std::asin(planetRadiusKm / ephemeris::Length(planet)) * kArcsecondsPerRadian;
    return true;
  }

  // Whether the planet is nearer than the Sun at jd (an inferior conjunction).
  bool Inferior(double jd) {
    Vector3 sun{}, planet{};
    double sd = 0.0;
    return ApparentVector(places_, jd, ephemeris::kSun, sun, sd) && ApparentVector(places_, jd, planet_, planet, sd) &&
           ephemeris::Length(planet) < ephemeris::Length(sun);
  }

 private:
  ephemeris::Ephemeris& ephemeris_;
  ephemeris::PlaceComputation& places_;
  std::int16_t planet_;
  double first_ = 0.0;
  double last_ = 0.0;
};

// The four contacts of the discs seen from place (nullptr: the Earth's centre) around greatest.
std::array<std::optional<double>, kTransitContactCount> Contacts(TransitSky& sky, const ephemeris::GeodeticPlace* place,
                                                                 double greatest, bool& failed) {
  const TimeFunction outer = [&sky, place](double jd) {
    Discs d;
    return sky.At(jd, place, d) ? d.separation - (d.sun + d.planet) : kNaN;
  };
  const TimeFunction inner = [&sky, place](double jd) {
    Discs d;
    return sky.At(jd, place, d) ? d.separation - (d.sun - d.planet) : kNaN;
  };
  std::array<std::optional<double>, kTransitContactCount> contacts;
  contacts[0] = FirstZero(outer, greatest, greatest - kHalfReach, kHalfReach, kDefaultTolerance, failed);
  contacts[1] = FirstZero(inner, greatest, greatest - kHalfReach, kHalfReach, kDefaultTolerance, failed);
  contacts[2] = FirstZero(inner, greatest, greatest + kHalfReach, kHalfReach, kDefaultTolerance, failed);
  contacts[3] = FirstZero(outer, greatest, greatest + kHalfReach, kHalfReach, kDefaultTolerance, failed);
  return contacts;
}

TransitInstant InstantAt(TransitSky& sky, const ephemeris::GeodeticPlace& place, double jd) {
  TransitInstant instant;
  instant.jd = jd;
  Discs d;
  if (!sky.At(jd, &place, d)) return instant;
  instant.sunAltitude = d.sunAltitude;
  instant.horizon = d.sunAltitude > -(shadow::kHorizonRefraction + d.sun / 3600.0) ? Horizon::kAbove : Horizon::kBelow;
  return instant;
}

// The local circumstances near the geocentric greatest transit; empty when the discs do not
// touch as seen from the place (at some place near the edge of a grazing transit).
std::optional<TransitLocal> LocalTransit(TransitSky& sky, const ephemeris::GeodeticPlace& place, double greatest,
                                         bool& failed) {
  const TimeFunction separation = [&sky, &place](double jd) {
    Discs d;
    return sky.At(jd, &place, d) ? d.separation : kNaN;
  };
  // The observer's parallax moves the least separation by minutes.
  const SearchWindow window{greatest - 0.05, greatest + 0.05, 0.025, kDefaultTolerance};
  const std::vector<Turn> turns = FindSampledTurns(separation, window, 1.0 / 1440.0);
  const auto least = std::find_if(turns.begin(), turns.end(), [](const Turn& t) { return !t.maximum; });
  if (least == turns.end()) {
    failed = std::isnan(separation(window.start)) || std::isnan(separation(window.end));
    return std::nullopt;
  }
  Discs d;
  if (!sky.At(least->jd, &place, d) || d.separation >= d.sun + d.planet) return std::nullopt;
  TransitLocal local;
  local.greatest = InstantAt(sky, place, least->jd);
  local.leastSeparation = d.separation;
  const auto contacts = Contacts(sky, &place, least->jd, failed);
  for (int i = 0; i < kTransitContactCount; ++i) {
    if (contacts[i]) local.contacts[i] = InstantAt(sky, place, *contacts[i]);
  }
  return local;
}

}  // namespace

TransitList FindTransits(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double startUt,
                         double endUt, const std::optional<ephemeris::GeodeticPlace>& place) {
  TransitList list;
  const double deltaT = ephemeris.Year().deltaT;
  const double start = ephemeris::TdtFromUt(startUt, deltaT), end = ephemeris::TdtFromUt(endUt, deltaT);
  const ephemeris::EphemerisSpan& span = ephemeris.Year().span;
  if (start < span.firstDate) list.endedAtSpanStart = true;
  if (end > span.lastDate) list.endedAtSpanEnd = true;
  for (const std::int16_t planet : {std::int16_t{ephemeris::kMercury}, std::int16_t{ephemeris::kVenus}}) {
    TransitSky sky(ephemeris, places, planet);
    // The turns are bracketed from samples one step beyond the window (FindSampledTurns): a
    // window that close to the span's edge is said to end there.
    if (start - kSampleStep < sky.first()) list.endedAtSpanStart = true;
    if (end + kSampleStep > sky.last()) list.endedAtSpanEnd = true;
    const double from = std::max(start, sky.first()), to = std::min(end, sky.last());
    if (!(from < to)) continue;
    const TimeFunction separation = [&sky](double jd) {
      Discs d;
      return sky.At(jd, nullptr, d) ? d.separation : kNaN;
    };
    const SearchWindow window{from, to, kSampleStep, kDefaultTolerance};
    for (const Turn& turn : FindSampledTurns(separation, window, 1.0 / 1440.0)) {
      if (turn.maximum || turn.jd >= end) continue;
      Discs d;
      if (!sky.At(turn.jd, nullptr, d) || d.separation >= d.sun + d.planet || !sky.Inferior(turn.jd)) continue;
      bool failed = false;
      TransitRow row;
      row.planet = planet;
      row.jd = turn.jd;
      row.deltaT = deltaT;
      row.leastSeparation = d.separation;
      row.contacts = Contacts(sky, nullptr, turn.jd, failed);
      if (place) row.local = LocalTransit(sky, *place, turn.jd, failed);
      if (failed) {
        (turn.jd < start + 1.0 ? list.endedAtSpanStart : list.endedAtSpanEnd) = true;
        continue;
      }
      list.rows.push_back(row);
    }
  }
  std::sort(list.rows.begin(), list.rows.end(), [](const TransitRow& a, const TransitRow& b) { return a.jd < b.jd; });
  return list;
}

}  // namespace deskeph::events
