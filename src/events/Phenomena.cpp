#include "events/Phenomena.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/Geometry.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/AlmanacPhenomena.h"
#include "events/EclipticPlace.h"
#include "events/EventSearch.h"
#include "events/PlaceProvider.h"
#include "events/Transits.h"

namespace deskeph::events {

namespace {

using ephemeris::SignedDegrees;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every function is sampled every kSampleStep (Phenomena.h) days, on one grid, so that the bodies'
// places are computed once for all of them; each function's comment says why its zeros or turns
// are more than that apart.

// How near zero two planets' difference of longitude must come at a sample for a turn between
// the samples to be looked at (see Planets()), degrees: twice the most it can bend in two steps.
constexpr double kGrazeDegrees = 4.0;
// A reduced angle that changes by more than this between two samples has jumped at +-180 degrees.
constexpr double kJump = 180.0;
// Turns are refined on the rate to 1 s; the rate is by central differences over these steps
// (days): short enough that the difference does not move the turn (its bias is of order
// h^2 f'''/f''), long enough that the places' rounding does not.
constexpr double kTurnTolerance = 1.0 / 86400.0;
constexpr double kMoonDistanceStep = 0.01;
constexpr double kPlanetStep = 0.05;

constexpr std::int16_t kPlanetsToPluto[] = {ephemeris::kMercury, ephemeris::kVenus, ephemeris::kMars,
                                            ephemeris::kJupiter, ephemeris::kSaturn, ephemeris::kUranus,
                                            ephemeris::kNeptune, ephemeris::kPluto};
constexpr std::int16_t kPlanetsToNeptune[] = {ephemeris::kMercury, ephemeris::kVenus, ephemeris::kMars,
                                              ephemeris::kJupiter, ephemeris::kSaturn, ephemeris::kUranus,
                                              ephemeris::kNeptune};

bool IsInner(std::int16_t body) { return body == ephemeris::kMercury || body == ephemeris::kVenus; }

class Search {
 public:
  // The Sun and the Moon have places from places.first(), the planets from planetsFirst.
  Search(PlaceProvider& places, double start, double end, double planetsFirst, std::vector<PhenomenonRow>& rows)
      : places_(places), window_{start, end, kSampleStep, kDefaultTolerance, places.first(), places.last()},
        turnWindow_{start, end, kSampleStep, kTurnTolerance, places.first(), places.last()},
        planetWindow_{std::max(start, planetsFirst), end, kSampleStep, kDefaultTolerance, planetsFirst, places.last()},
        planetTurnWindow_{std::max(start, planetsFirst), end, kSampleStep, kTurnTolerance, planetsFirst,
                          places.last()},
        rows_(rows) {}

  // The Moon's longitude less the Sun's, less 0, 90, 180, 270 degrees: it only grows, by 10 to 15
  // degrees a day, so only its rising zeros are phases. A zero a month, and in four days some
  // 60 degrees of change at the most, so that the jump at 180 degrees (over 300) is never taken for a zero.
  void Phases() {
    for (int quarter = 0; quarter < 4; ++quarter) {
      const TimeFunction f = [this, quarter](double jd) {
        return SignedDegrees(Longitude(ephemeris::kMoon, jd) - Longitude(ephemeris::kSun, jd) - 90.0 * quarter);
      };
      for (const Crossing& c : FindCrossings(f, window_, kJump)) {
        if (c.rising) Add(c.jd, static_cast<EventKind>(static_cast<int>(EventKind::kNewMoon) + quarter), ephemeris::kMoon);
      }
    }
  }

  // The Sun's longitude less 0, 90, 180, 270 degrees: about a degree a day, always growing; its
  // zeros a year apart.
  void Seasons() {
    for (int quarter = 0; quarter < 4; ++quarter) {
      const TimeFunction f = [this, quarter](double jd) {
        return SignedDegrees(Longitude(ephemeris::kSun, jd) - 90.0 * quarter);
      };
      for (const Crossing& c : FindCrossings(f, window_, kJump)) {
        if (c.rising) Add(c.jd, static_cast<EventKind>(static_cast<int>(EventKind::kMarchEquinox) + quarter), ephemeris::kSun);
      }
    }
  }

  // The Earth-Sun distance turns twice a year (the Moon's monthly pull on the Earth, some 4700 km,
  // bends it less than the orbit's own curvature at perihelion, so it adds no turns); the
  // Earth-Moon distance about every two weeks, never within twelve days: more than two steps.
  void Apsides() {
    const TimeFunction sun = [this](double jd) { return places_.Ecliptic(ephemeris::kSun, jd).distance; };
    for (const Turn& t : FindSampledTurns(sun, turnWindow_, kPlanetStep)) {
      Add(t.jd, t.maximum ? EventKind::kAphelion : EventKind::kPerihelion, ephemeris::kEarth, -1, t.value);
    }
    const TimeFunction moon = [this](double jd) { return places_.Ecliptic(ephemeris::kMoon, jd).distance; };
    for (const Turn& t : FindSampledTurns(moon, turnWindow_, kMoonDistanceStep)) {
      Add(t.jd, t.maximum ? EventKind::kApogee : EventKind::kPerigee, ephemeris::kMoon, -1,
          t.value * ephemeris::kilometresPerAu);
    }
  }

  void Planets() {
    for (std::int16_t planet : kPlanetsToPluto) {
      // The planet's longitude less the Sun's moves by at most a few degrees a day (Mercury's
      // retrograde), its zeros and its values of 180 degrees six weeks apart at the least.
      const TimeFunction elongation = [this, planet](double jd) {
        return SignedDegrees(Longitude(planet, jd) - Longitude(ephemeris::kSun, jd));
      };
      for (const Crossing& c : FindCrossings(elongation, planetWindow_, kJump)) {
        const EclipticPlace& p = places_.Ecliptic(planet, c.jd);
        const EclipticPlace& s = places_.Ecliptic(ephemeris::kSun, c.jd);
        const EventKind kind = !IsInner(planet)        ? EventKind::kConjunction
                               : p.distance < s.distance ? EventKind::kInferiorConjunction
                                                         : EventKind::kSuperiorConjunction;
        Add(c.jd, kind, planet, -1, p.latitude - s.latitude);
      }
      if (!IsInner(planet)) {
        const TimeFunction opposite = [&elongation](double jd) { return SignedDegrees(elongation(jd) - 180.0); };
        for (const Crossing& c : FindCrossings(opposite, planetWindow_, kJump)) {
          Add(c.jd, EventKind::kOpposition, planet, -1, places_.Ecliptic(planet, c.jd).distance);
        }
      } else {
        // The separation from the Sun turns at each greatest elongation and near each
        // conjunction: for Mercury every two and a half weeks or more, over two steps.
        const TimeFunction separation = [this, planet](double jd) {
          const EclipticPlace& p = places_.Ecliptic(planet, jd);
          const EclipticPlace& s = places_.Ecliptic(ephemeris::kSun, jd);
          return ephemeris::AngularSeparation(p.ra, p.dec, s.ra, s.dec);
        };
        for (const Turn& t : FindSampledTurns(separation, planetTurnWindow_, kPlanetStep)) {
          if (!t.maximum) continue;
          Add(t.jd, elongation(t.jd) > 0.0 ? EventKind::kGreatestElongationEast : EventKind::kGreatestElongationWest,
              planet, -1, t.value);
        }
      }
      // The longitude turns at each station, for Mercury three weeks apart at the least.
      const TimeFunction longitude = [this, planet](double jd) { return Longitude(planet, jd); };
      for (const Turn& t : FindSampledTurns(longitude, planetTurnWindow_, kPlanetStep, 360.0)) {
        Add(t.jd, t.maximum ? EventKind::kStationRetrograde : EventKind::kStationDirect, planet);
      }
    }
    // Two planets' longitudes part by at most a few degrees a day, but near a station of one of
    // them two conjunctions can come days apart, in one step: the difference then turns while
    // near zero, which the graze rule of ZerosOf looks for. Over the two steps around a sample a planet's
    // longitude bends from the straight line by at most a (2 step)^2 / 8, under 2 degrees for
    // Mercury's a of 0.2 degrees a day per day at the most; so a turn that stays farther than
    // kGrazeDegrees from zero at all three samples around it cannot reach zero.
    for (std::size_t i = 0; i < std::size(kPlanetsToNeptune); ++i) {
      for (std::size_t j = i + 1; j < std::size(kPlanetsToNeptune); ++j) {
        const std::int16_t first = kPlanetsToNeptune[i];
        const std::int16_t second = kPlanetsToNeptune[j];
        const TimeFunction f = [this, first, second](double jd) {
          return SignedDegrees(Longitude(first, jd) - Longitude(second, jd));
        };
        ZeroRule rule;
        rule.maxJump = kJump;
        rule.nearZero = kGrazeDegrees;
        rule.derivativeStep = kPlanetStep;
        for (const Crossing& c : ZerosOf(f, Sample(f, SampleTimes(planetWindow_, true)), planetWindow_, rule)) {
          Add(c.jd, EventKind::kPlanetConjunction, first, second, Latitude(first, c.jd) - Latitude(second, c.jd));
        }
      }
    }
  }

  // The Moon's longitude less a planet's: it only grows, by 10 to 17 degrees a day (Mercury's
  // retrograde adds two); a zero a month, and in four days under 70 degrees of change.
  void Moon() {
    for (std::int16_t planet : kPlanetsToNeptune) {
      const TimeFunction f = [this, planet](double jd) {
        return SignedDegrees(Longitude(ephemeris::kMoon, jd) - Longitude(planet, jd));
      };
      for (const Crossing& c : FindCrossings(f, planetWindow_, kJump)) {
        if (c.rising) {
          Add(c.jd, EventKind::kMoonConjunction, planet, -1, Latitude(ephemeris::kMoon, c.jd) - Latitude(planet, c.jd));
        }
      }
    }
  }

 private:
  double Longitude(std::int16_t body, double jd) { return places_.Ecliptic(body, jd).longitude; }
  double Latitude(std::int16_t body, double jd) { return places_.Ecliptic(body, jd).latitude; }

  void Add(double jd, EventKind kind, std::int16_t body, std::int16_t otherBody = -1, double value = kNaN) {
    rows_.push_back({jd, kind, body, otherBody, ValueOf(kind) == EventValue::kNone ? kNaN : value});
  }

  PlaceProvider& places_;
  SearchWindow window_;
  SearchWindow turnWindow_;
  SearchWindow planetWindow_;
  SearchWindow planetTurnWindow_;
  std::vector<PhenomenonRow>& rows_;
};

}  // namespace

EventGroup GroupOf(EventKind kind) {
  switch (kind) {
    case EventKind::kNewMoon:
    case EventKind::kFirstQuarter:
    case EventKind::kFullMoon:
    case EventKind::kLastQuarter: return EventGroup::kPhases;
    case EventKind::kMarchEquinox:
    case EventKind::kJuneSolstice:
    case EventKind::kSeptemberEquinox:
    case EventKind::kDecemberSolstice: return EventGroup::kSeasons;
    case EventKind::kPerihelion:
    case EventKind::kAphelion:
    case EventKind::kPerigee:
    case EventKind::kApogee: return EventGroup::kApsides;
    case EventKind::kMoonConjunction:
    case EventKind::kMoonAscendingNode:
    case EventKind::kMoonDescendingNode:
    case EventKind::kMoonNorthDeclination:
    case EventKind::kMoonSouthDeclination: return EventGroup::kMoon;
    case EventKind::kStarConjunction: return EventGroup::kStars;
    case EventKind::kSolarEclipse:
    case EventKind::kLunarEclipse: return EventGroup::kEclipses;
    case EventKind::kOccultation: return EventGroup::kOccultations;
    case EventKind::kTransit: return EventGroup::kTransits;
    default: return EventGroup::kPlanets;
  }
}

EventValue ValueOf(EventKind kind) {
  switch (kind) {
    case EventKind::kPerihelion:
    case EventKind::kAphelion:
    case EventKind::kPlanetPerihelion:
    case EventKind::kPlanetAphelion:
    case EventKind::kOpposition: return EventValue::kDistanceAu;
    case EventKind::kPerigee:
    case EventKind::kApogee: return EventValue::kDistanceKm;
    case EventKind::kConjunction:
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
    case EventKind::kMoonConjunction:
    case EventKind::kPlanetConjunction:
    case EventKind::kStarConjunction: return EventValue::kLatitudeDifference;
    case EventKind::kMoonAscendingNode:
    case EventKind::kMoonDescendingNode: return EventValue::kLongitude;
    case EventKind::kMoonNorthDeclination:
    case EventKind::kMoonSouthDeclination: return EventValue::kDeclination;
    case EventKind::kGreatestBrilliancy: return EventValue::kVisualMagnitude;
    case EventKind::kGreatestElongationEast:
    case EventKind::kGreatestElongationWest: return EventValue::kElongation;
    case EventKind::kSolarEclipse:
    case EventKind::kLunarEclipse: return EventValue::kMagnitude;
    case EventKind::kOccultation: return EventValue::kLeastDistance;
    case EventKind::kTransit: return EventValue::kSeparation;
    default: return EventValue::kNone;
  }
}

std::vector<PhenomenonRow> FindPhenomena(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                         double start, double end, const EventGroups& groups,
                                         const MagnitudeFunction& planetMagnitude) {
  std::vector<PhenomenonRow> rows;
  // The Sun's light time is under 0.006 days: the Sun and the Moon have places nearer the start
  // of the span than the planets.
  const double sunAndMoonFirst = ephemeris.Year().span.firstDate + 0.02;
  start = std::max(start, sunAndMoonFirst);
  end = std::min(end, LastPlaceDate(ephemeris));
  if (!(end >= start)) return rows;
  PlaceProvider kept(places, ephemeris, sunAndMoonFirst, LastPlaceDate(ephemeris));
  Search search(kept, start, end, FirstPlaceDate(ephemeris), rows);
  if (groups.Has(EventGroup::kPhases)) search.Phases();
  if (groups.Has(EventGroup::kSeasons)) search.Seasons();
  if (groups.Has(EventGroup::kApsides)) search.Apsides();
  if (groups.Has(EventGroup::kPlanets)) search.Planets();
  if (groups.Has(EventGroup::kMoon)) search.Moon();
  FindAlmanacPhenomena(kept, places, ephemeris, start, end, groups, planetMagnitude, rows);
  if (groups.Has(EventGroup::kEclipses)) {
    // The eclipses whose greatest eclipse falls in the window, the window given in UT.
    const double dt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
    for (const EclipseRow& eclipse : FindEclipses(ephemeris, places, start - dt, end - dt, std::nullopt).rows) {
      if (eclipse.jd < start || eclipse.jd > end) continue;
      const bool solar = eclipse.kind == EclipseKind::kSolar;
      // A partial or total lunar eclipse is measured by its umbral magnitude, as almanacs do.
      const double magnitude = !solar && eclipse.type != EclipseType::kPenumbral && eclipse.umbralMagnitude
                                   ? *eclipse.umbralMagnitude
                                   : eclipse.magnitude;
      rows.push_back({eclipse.jd, solar ? EventKind::kSolarEclipse : EventKind::kLunarEclipse,
                      solar ? ephemeris::kSun : ephemeris::kMoon, -1, magnitude, eclipse.type});
    }
  }
  // Occultations and transits whose greatest falls in the window, the window given in UT.
  const double dt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  if (groups.Has(EventGroup::kOccultations) && !groups.occultationTargets.empty()) {
    for (const OccultationRow& o :
         FindOccultations(ephemeris, places, groups.occultationTargets, start - dt, end - dt, std::nullopt).rows) {
      if (o.jd < start || o.jd > end) continue;
      PhenomenonRow row{o.jd, EventKind::kOccultation, o.target.code, -1, o.leastDistance};
      row.name = o.target.name;
      row.total = o.type == OccultationType::kTotal;
      rows.push_back(row);
    }
  }
  if (groups.Has(EventGroup::kTransits)) {
    for (const TransitRow& t : FindTransits(ephemeris, places, start - dt, end - dt, std::nullopt).rows) {
      if (t.jd < start || t.jd > end) continue;
      rows.push_back({t.jd, EventKind::kTransit, t.planet, -1, t.leastSeparation});
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const PhenomenonRow& a, const PhenomenonRow& b) { return a.jd < b.jd; });
  return rows;
}

}  // namespace deskeph::events
