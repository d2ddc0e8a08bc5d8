#include "events/Phenomena.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/Geometry.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/EclipticPlace.h"
#include "events/EventSearch.h"

namespace deskeph::events {

namespace {

using ephemeris::SignedDegrees;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One sample a day for every function. The fastest of them, the Moon's longitude less another
// body's, moves 10 to 15 degrees a day, so a day can hold no two of its zeros (a month apart) and
// only one jump at 180 degrees, which maxJump (kJump) keeps from counting; the slower ones (the
// Sun's longitude, a planet's elongation) have their zeros and turns weeks apart. Each function's
// own comment says why a day is enough for it.
constexpr double kStep = 1.0;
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
  Search(EclipticPlaces& places, double start, double end, std::vector<PhenomenonRow>& rows)
      : places_(places), window_{start, end, kStep, kDefaultTolerance}, turnWindow_{start, end, kStep, kTurnTolerance},
        rows_(rows) {}

  // The Moon's longitude less the Sun's, less 0, 90, 180, 270 degrees: it only grows, by 10 to 15
  // degrees a day, so only its rising zeros are phases.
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

  // The Sun's longitude less 0, 90, 180, 270 degrees: about a degree a day, always growing.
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

  // The Earth-Sun distance turns twice a year (the Moon's monthly pull on the Earth is too weak to
  // add turns of its own); the Earth-Moon distance about every two weeks, never within ten days.
  void Apsides() {
    const TimeFunction sun = [this](double jd) { return places_.At(ephemeris::kSun, jd).distance; };
    for (const Turn& t : FindSampledTurns(sun, turnWindow_, kPlanetStep)) {
      Add(t.jd, t.maximum ? EventKind::kAphelion : EventKind::kPerihelion, ephemeris::kEarth, -1, t.value);
    }
    const TimeFunction moon = [this](double jd) { return places_.At(ephemeris::kMoon, jd).distance; };
    for (const Turn& t : FindSampledTurns(moon, turnWindow_, kMoonDistanceStep)) {
      Add(t.jd, t.maximum ? EventKind::kApogee : EventKind::kPerigee, ephemeris::kMoon, -1,
          t.value * ephemeris::kilometresPerAu);
    }
  }

  void Planets() {
    for (std::int16_t planet : kPlanetsToPluto) {
      // The planet's longitude less the Sun's moves by at most a few degrees a day (Mercury's
      // retrograde), its zeros and its values of 180 degrees months apart.
      const TimeFunction elongation = [this, planet](double jd) {
        return SignedDegrees(Longitude(planet, jd) - Longitude(ephemeris::kSun, jd));
      };
      for (const Crossing& c : FindCrossings(elongation, window_, kJump)) {
        const EclipticPlace& p = places_.At(planet, c.jd);
        const EclipticPlace& s = places_.At(ephemeris::kSun, c.jd);
        const EventKind kind = !IsInner(planet)        ? EventKind::kConjunction
                               : p.distance < s.distance ? EventKind::kInferiorConjunction
                                                         : EventKind::kSuperiorConjunction;
        Add(c.jd, kind, planet, -1, p.latitude - s.latitude);
      }
      if (!IsInner(planet)) {
        const TimeFunction opposite = [&elongation](double jd) { return SignedDegrees(elongation(jd) - 180.0); };
        for (const Crossing& c : FindCrossings(opposite, window_, kJump)) {
          Add(c.jd, EventKind::kOpposition, planet, -1, places_.At(planet, c.jd).distance);
        }
      } else {
        // The separation from the Sun turns at each greatest elongation and near each
        // conjunction: for Mercury every three weeks or more.
        const TimeFunction separation = [this, planet](double jd) {
          const EclipticPlace& p = places_.At(planet, jd);
          const EclipticPlace& s = places_.At(ephemeris::kSun, jd);
          return ephemeris::AngularSeparation(p.ra, p.dec, s.ra, s.dec);
        };
        for (const Turn& t : FindSampledTurns(separation, turnWindow_, kPlanetStep)) {
          if (!t.maximum) continue;
          Add(t.jd, elongation(t.jd) > 0.0 ? EventKind::kGreatestElongationEast : EventKind::kGreatestElongationWest,
              planet, -1, t.value);
        }
      }
      // The longitude turns at each station, for Mercury three weeks apart at the least.
      const TimeFunction longitude = [this, planet](double jd) { return Longitude(planet, jd); };
      for (const Turn& t : FindSampledTurns(longitude, turnWindow_, kPlanetStep, 360.0)) {
        Add(t.jd, t.maximum ? EventKind::kStationRetrograde : EventKind::kStationDirect, planet);
      }
    }
    // Two planets' longitudes part by at most a few degrees a day; two zeros of their difference
    // within a day would need it to turn within that day, which the planets' motions (weeks from
    // one station to the next) do not allow but in a graze of a few hundredths of a degree.
    for (std::size_t i = 0; i < std::size(kPlanetsToNeptune); ++i) {
      for (std::size_t j = i + 1; j < std::size(kPlanetsToNeptune); ++j) {
        const std::int16_t first = kPlanetsToNeptune[i];
        const std::int16_t second = kPlanetsToNeptune[j];
        const TimeFunction f = [this, first, second](double jd) {
          return SignedDegrees(Longitude(first, jd) - Longitude(second, jd));
        };
        for (const Crossing& c : FindCrossings(f, window_, kJump)) {
          Add(c.jd, EventKind::kPlanetConjunction, first, second, Latitude(first, c.jd) - Latitude(second, c.jd));
        }
      }
    }
  }

  // The Moon's longitude less a planet's: it only grows, by 10 to 15 degrees a day.
  void Moon() {
    for (std::int16_t planet : kPlanetsToNeptune) {
      const TimeFunction f = [this, planet](double jd) {
        return SignedDegrees(Longitude(ephemeris::kMoon, jd) - Longitude(planet, jd));
      };
      for (const Crossing& c : FindCrossings(f, window_, kJump)) {
        if (c.rising) {
          Add(c.jd, EventKind::kMoonConjunction, planet, -1, Latitude(ephemeris::kMoon, c.jd) - Latitude(planet, c.jd));
        }
      }
    }
  }

 private:
  double Longitude(std::int16_t body, double jd) { return places_.At(body, jd).longitude; }
  double Latitude(std::int16_t body, double jd) { return places_.At(body, jd).latitude; }

  void Add(double jd, EventKind kind, std::int16_t body, std::int16_t otherBody = -1, double value = kNaN) {
    rows_.push_back({jd, kind, body, otherBody, ValueOf(kind) == EventValue::kNone ? kNaN : value});
  }

  EclipticPlaces& places_;
  SearchWindow window_;
  SearchWindow turnWindow_;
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
    case EventKind::kMoonConjunction: return EventGroup::kMoon;
    default: return EventGroup::kPlanets;
  }
}

EventValue ValueOf(EventKind kind) {
  switch (kind) {
    case EventKind::kPerihelion:
    case EventKind::kAphelion:
    case EventKind::kOpposition: return EventValue::kDistanceAu;
    case EventKind::kPerigee:
    case EventKind::kApogee: return EventValue::kDistanceKm;
    case EventKind::kConjunction:
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
    case EventKind::kMoonConjunction:
    case EventKind::kPlanetConjunction: return EventValue::kLatitudeDifference;
    case EventKind::kGreatestElongationEast:
    case EventKind::kGreatestElongationWest: return EventValue::kElongation;
    default: return EventValue::kNone;
  }
}

std::vector<PhenomenonRow> FindPhenomena(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                         double start, double end, const EventGroups& groups) {
  std::vector<PhenomenonRow> rows;
  ephemeris.accuracyLevel = 1;
  start = std::max(start, FirstPlaceDate(ephemeris));
  end = std::min(end, LastPlaceDate(ephemeris));
  if (!(end >= start)) return rows;
  EclipticPlaces kept(places, ephemeris);
  Search search(kept, start, end, rows);
  if (groups.Has(EventGroup::kPhases)) search.Phases();
  if (groups.Has(EventGroup::kSeasons)) search.Seasons();
  if (groups.Has(EventGroup::kApsides)) search.Apsides();
  if (groups.Has(EventGroup::kPlanets)) search.Planets();
  if (groups.Has(EventGroup::kMoon)) search.Moon();
  // The eclipse search adds its rows here when it is built on the same event search.
  std::stable_sort(rows.begin(), rows.end(), [](const PhenomenonRow& a, const PhenomenonRow& b) { return a.jd < b.jd; });
  return rows;
}

}  // namespace deskeph::events
