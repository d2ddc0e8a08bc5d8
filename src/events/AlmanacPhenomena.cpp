#include "events/AlmanacPhenomena.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>

#include "ephemeris/Geometry.h"
#include "events/EventSearch.h"
#include "events/ZodiacStars.h"

namespace deskeph::events {

namespace {

using ephemeris::SignedDegrees;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// As the other phenomena (Phenomena.cpp): one grid of samples every kSampleStep days, zeros to
// 0.1 s, turns to 1 s on a rate by central differences.
constexpr ephemeris::Accuracy kFull = ephemeris::Accuracy::kFull;
constexpr double kTurnTolerance = 1.0 / 86400.0;
// The rate's steps, days: the declination bends by 1.5 degrees a day per day at its turns; the
// magnitude and the inner planets' distances turn slowly enough for a longer step, the outer
// planets' distances so slowly that only days of step keep the tables' rounding out of the rate.
constexpr double kMoonStep = 0.01;
constexpr double kInnerStep = 0.05;
constexpr double kOuterStep = 2.0;
// Two longitudes near a station can meet twice in one step; the graze rule of ZerosOf looks for the turn while
// the difference is this near zero (degrees), as for the planets' conjunctions with each other.
constexpr double kGrazeDegrees = 4.0;
// A reduced angle that changes by more than this between two samples has jumped at +-180 degrees.
constexpr double kJump = 180.0;
// Venus' brightness also turns near superior conjunction, where the phase angle passes its least
// value and the distance its greatest: greatest brilliancy is only a minimum of the magnitude
// nearer than this (AU; it comes at about 0.4 AU, superior conjunction at 1.7).
constexpr double kBrilliancyDistance = 1.0;

constexpr std::int16_t kApsidesPlanets[] = {ephemeris::kMercury, ephemeris::kVenus,  ephemeris::kMars,
                                            ephemeris::kJupiter, ephemeris::kSaturn, ephemeris::kUranus,
                                            ephemeris::kPluto};
constexpr std::int16_t kStarBodies[] = {ephemeris::kMoon,    ephemeris::kMercury, ephemeris::kVenus,
                                        ephemeris::kMars,    ephemeris::kJupiter, ephemeris::kSaturn};

class AlmanacSearch {
 public:
  AlmanacSearch(PlaceProvider& kept, ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                double start, double end, std::vector<PhenomenonRow>& rows)
      : kept_(kept), places_(places), ephemeris_(ephemeris),
        window_{start, end, kSampleStep, kDefaultTolerance, kept.first(), kept.last()},
        turnWindow_{start, end, kSampleStep, kTurnTolerance, kept.first(), kept.last()},
        planetWindow_{std::max(start, FirstPlaceDate(ephemeris)), end, kSampleStep, kDefaultTolerance,
                      FirstPlaceDate(ephemeris), kept.last()},
        planetTurnWindow_{std::max(start, FirstPlaceDate(ephemeris)), end, kSampleStep, kTurnTolerance,
                          FirstPlaceDate(ephemeris), kept.last()},
        rows_(rows) {}

  // The Moon's latitude crosses zero twice a month, 13 days apart at the least, changing by
  // some 1.3 degrees a day at the most; its declination turns as often.
  void MoonNodesAndDeclinations() {
    const TimeFunction latitude = [this](double jd) { return kept_.Ecliptic(ephemeris::kMoon, jd).latitude; };
    for (const Crossing& c : FindCrossings(latitude, window_)) {
      Add(c.jd, c.rising ? EventKind::kMoonAscendingNode : EventKind::kMoonDescendingNode, ephemeris::kMoon, -1,
          kept_.Ecliptic(ephemeris::kMoon, c.jd).longitude);
    }
    const TimeFunction declination = [this](double jd) { return kept_.Ecliptic(ephemeris::kMoon, jd).dec; };
    for (const Turn& t : FindSampledTurns(declination, turnWindow_, kMoonStep)) {
      Add(t.jd, t.maximum ? EventKind::kMoonNorthDeclination : EventKind::kMoonSouthDeclination, ephemeris::kMoon,
          -1, t.value);
    }
  }

  // The magnitude turns four times a synodic period: at greatest brilliancy before and after
  // inferior conjunction (some 70 days apart), faintest near inferior conjunction, and about
  // superior conjunction.
  void GreatestBrilliancy(const MagnitudeFunction& venus) {
    const TimeFunction magnitude = [this, &venus](double jd) { return Inside(jd) ? venus(ephemeris::kVenus, jd) : kNaN; };
    for (const Turn& t : FindSampledTurns(magnitude, planetTurnWindow_, kInnerStep)) {
      if (t.maximum || !(kept_.Ecliptic(ephemeris::kVenus, t.jd).distance < kBrilliancyDistance)) continue;
      Add(t.jd, EventKind::kGreatestBrilliancy, ephemeris::kVenus, -1, t.value);
    }
  }

  // The geometric heliocentric distance: it turns twice an orbit, for Mercury 44 days apart.
  void PlanetApsides() {
    for (std::int16_t planet : kApsidesPlanets) {
      const TimeFunction distance = [this, planet](double jd) {
        ephemeris::Vector3 position{};
        ephemeris::Vector3 velocity{};
        if (!Inside(jd) || ephemeris_.EvaluateEphemeris(jd, planet, ephemeris::kSunCentre, position, velocity, kFull) != 0) {
          return kNaN;
        }
        return ephemeris::Length(position);
      };
      const double step = planet <= ephemeris::kMars ? kInnerStep : kOuterStep;
      for (const Turn& t : FindSampledTurns(distance, planetTurnWindow_, step)) {
        Add(t.jd, t.maximum ? EventKind::kPlanetAphelion : EventKind::kPlanetPerihelion, planet, -1, t.value);
      }
    }
  }

  // The body's longitude less the star's: for the Moon it only grows, by 10 to 15 degrees a day;
  // a planet's moves as the planet's conjunctions with another planet do, whose search it shares.
  void StarConjunctions(std::span<const ZodiacStar> stars) {
    stars_ = stars;
    starPlaces_.assign(stars.size(), {});
    for (std::size_t s = 0; s < stars.size(); ++s) {
      for (std::int16_t body : kStarBodies) {
        const TimeFunction f = [this, s, body](double jd) {
          return SignedDegrees(kept_.Ecliptic(body, jd).longitude - StarAt(s, jd).longitude);
        };
        // A planet's difference also turns near zero at its stations: the graze rule of ZerosOf.
        ZeroRule rule;
        rule.maxJump = kJump;
        if (body != ephemeris::kMoon) {
          rule.nearZero = kGrazeDegrees;
          rule.derivativeStep = kInnerStep;
        }
        // The Moon has places nearer the span's start than the planets.
        const SearchWindow& window = body == ephemeris::kMoon ? window_ : planetWindow_;
        const std::vector<Crossing> crossings = ZerosOf(f, Sample(f, SampleTimes(window, true)), window, rule);
        for (const Crossing& c : crossings) {
          if (body == ephemeris::kMoon && !c.rising) continue;
          const double difference = kept_.Ecliptic(body, c.jd).latitude - StarAt(s, c.jd).latitude;
          if (!(std::fabs(difference) < kStarConjunctionLimit)) continue;
          Add(c.jd, EventKind::kStarConjunction, body, static_cast<std::int16_t>(s), difference);
        }
      }
    }
  }

 private:
  struct StarPlace {
    double longitude;
    double latitude;
  };

  bool Inside(double jd) const { return jd >= FirstPlaceDate(ephemeris_) && jd <= LastPlaceDate(ephemeris_); }
  // A star's place needs only the Earth's: it is had wherever the Sun's and the Moon's are.
  bool StarInside(double jd) const { return jd >= kept_.first() && jd <= kept_.last(); }

  // The star's apparent ecliptic place of date, kept by date as the bodies' are.
  const StarPlace& StarAt(std::size_t star, double jd) {
    auto& kept = starPlaces_[star];
    const auto found = kept.find(jd);
    if (found != kept.end()) return found->second;
    StarPlace place{kNaN, kNaN};
    if (StarInside(jd)) {
      const ephemeris::StarPlaceData& d = stars_[star].data;
      double ra = 0.0, dec = 0.0;
      places_.ApparentStarPlace(jd, ephemeris::kEarth, d.ra, d.dec, d.pmRa, d.pmDec, d.parallax, d.radialVelocity, ra,
                                dec, kFull);
      ephemeris::EclipticOfDirection(ra, dec, TrueObliquity(jd), place.longitude, place.latitude);
    }
    return kept.emplace(jd, place).first->second;
  }

  void Add(double jd, EventKind kind, std::int16_t body, std::int16_t otherBody, double value) {
    rows_.push_back({jd, kind, body, otherBody, value});
  }

  PlaceProvider& kept_;
  ephemeris::PlaceComputation& places_;
  ephemeris::Ephemeris& ephemeris_;
  SearchWindow window_;
  SearchWindow turnWindow_;
  SearchWindow planetWindow_;  // the planets have places from FirstPlaceDate on
  SearchWindow planetTurnWindow_;
  std::vector<PhenomenonRow>& rows_;
  std::span<const ZodiacStar> stars_;
  std::vector<std::unordered_map<double, StarPlace>> starPlaces_;  // by star, kept by date
};

}  // namespace

void FindAlmanacPhenomena(PlaceProvider& kept, ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                          double start, double end, const EventGroups& groups, const MagnitudeFunction& magnitude,
                          std::vector<PhenomenonRow>& rows) {
  AlmanacSearch search(kept, places, ephemeris, start, end, rows);
  if (groups.Has(EventGroup::kMoon)) search.MoonNodesAndDeclinations();
  if (groups.Has(EventGroup::kPlanets)) {
    if (magnitude) search.GreatestBrilliancy(magnitude);
    search.PlanetApsides();
  }
  if (groups.Has(EventGroup::kStars)) search.StarConjunctions(groups.zodiacStars);
}

}  // namespace deskeph::events
