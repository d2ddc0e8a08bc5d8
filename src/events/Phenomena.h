// The phenomena of a window of time: Moon phases, equinoxes and solstices, apsides, the planets'
// conjunctions, oppositions, elongations and stations, the Moon's conjunctions with the planets
// and the planets' with each other. Geocentric and apparent, on the true equator and equinox of
// date, from the positions report's own places (EclipticPlace.h); numbers only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Eclipses.h"
#include "events/Occultations.h"
#include "events/ZodiacStars.h"

namespace deskeph::events {

// The groups a user picks from. kEclipses gives the eclipses of the eclipse search (Eclipses.h)
// at their greatest eclipse; kStars the Moon's and the planets' conjunctions with the bright
// stars of the zodiac (AlmanacPhenomena.h); kOccultations the occultations of
// EventGroups::occultationTargets (Occultations.h) and kTransits the transits of Mercury and
// Venus (Transits.h), at their greatest.
enum class EventGroup : std::uint8_t { kPhases, kSeasons, kApsides, kPlanets, kMoon, kEclipses, kStars,
                                       kOccultations, kTransits };
inline constexpr int kEventGroupCount = 9;

enum class EventKind : std::uint8_t {
  kNewMoon, kFirstQuarter, kFullMoon, kLastQuarter,
  kMarchEquinox, kJuneSolstice, kSeptemberEquinox, kDecemberSolstice,
  kPerihelion, kAphelion, kPerigee, kApogee,
  kConjunction, kInferiorConjunction, kSuperiorConjunction, kOpposition,
  kGreatestElongationEast, kGreatestElongationWest, kStationRetrograde, kStationDirect,
  kMoonConjunction, kPlanetConjunction,
  kSolarEclipse, kLunarEclipse,
  // AlmanacPhenomena.h: the Moon's nodes and extreme declinations, Venus' greatest brilliancy,
  // the planets' perihelia and aphelia (the Earth's are kPerihelion, kAphelion) and the
  // conjunctions with the zodiac's bright stars.
  kMoonAscendingNode, kMoonDescendingNode, kMoonNorthDeclination, kMoonSouthDeclination,
  kGreatestBrilliancy, kPlanetPerihelion, kPlanetAphelion, kStarConjunction,
  kOccultation, kTransit,
};

// What a row's value is, and in which unit.
enum class EventValue : std::uint8_t {
  kNone,
  kDistanceAu,       // the geometric distance between the centres
  kDistanceKm,
  kLatitudeDifference,  // degrees, the first body's ecliptic latitude minus the second's
  kElongation,       // degrees, the angular separation from the Sun
  kMagnitude,        // an eclipse's magnitude: a solar eclipse's, a partial or total lunar
                     // eclipse's umbral one, a penumbral eclipse's penumbral one
  kLongitude,        // degrees, the body's apparent ecliptic longitude
  kDeclination,      // degrees, the body's apparent declination
  kVisualMagnitude,  // the physical ephemeris' visual magnitude
  kLeastDistance,    // an occultation's least distance of the shadow axis, Earth radii
  kSeparation,       // a transit's least separation of the centres, arcseconds
};

// One phenomenon. body is the row's object (a BodyId: the Moon for the phases, the Sun for the
// seasons, the Earth for perihelion and aphelion, the planet otherwise); otherBody the second
// planet of a planet-conjunction (the outer one), the star of a star-conjunction (its index in
// EventGroups::zodiacStars), -1 else. An eclipse's body is the one eclipsed
// and its type is eclipseType (kPartial for the other kinds, where it means nothing). An
// occultation's body is the planet or the star (-slot) hidden, name its name, total its type.
struct PhenomenonRow {
  double jd;  // TDT Julian date
  EventKind kind;
  std::int16_t body;
  std::int16_t otherBody;
  double value;  // in the unit of ValueOf(kind); NaN for kNone
  EclipseType eclipseType = EclipseType::kPartial;
  std::string name{};  // the occulted body, as the occultations report names it
  bool total = false;  // an occultation: the body wholly hidden somewhere on the Earth
};

EventGroup GroupOf(EventKind kind);
EventValue ValueOf(EventKind kind);

// Which groups to search: indexed by EventGroup.
struct EventGroups {
  bool on[kEventGroupCount] = {true, true, true, true, true, false, true, false, false};
  std::vector<OccultationTarget> occultationTargets;  // the bodies of kOccultations
  std::vector<ZodiacStar> zodiacStars;                // the stars of kStars (catalog/ZodiacStars.h)
  bool Has(EventGroup group) const { return on[static_cast<int>(group)]; }
};

// Days between the samples of the event functions (Phenomena.cpp says why each can take it).
// Near FirstPlaceDate and LastPlaceDate (EclipticPlace.h) the samples stop at them: a turn too
// near them to be bracketed there is not found.
inline constexpr double kSampleStep = 4.0;

// A planet's visual magnitude at a TDT date as the physical ephemeris gives it, NaN where it
// cannot be computed: the caller hands it in (reports::PhysicalMagnitude), the phenomena
// knowing nothing of the reports.
using MagnitudeFunction = std::function<double(std::int16_t body, double jd)>;

// The phenomena of the groups with instants in start..end (TDT Julian dates, both included), in
// time order, each refined to 0.1 s of TDT, at full accuracy. Dates outside
// FirstPlaceDate..LastPlaceDate (EclipticPlace.h) are not searched for the planets' events; the
// Sun's and the Moon's alone are searched from 0.02 days after the span's start. Venus' greatest
// brilliancy (kPlanets) is searched when planetMagnitude is given.
std::vector<PhenomenonRow> FindPhenomena(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                         double start, double end, const EventGroups& groups,
                                         const MagnitudeFunction& planetMagnitude = {});

}  // namespace deskeph::events
