// The phenomena of a window of time: Moon phases, equinoxes and solstices, apsides, the planets'
// conjunctions, oppositions, elongations and stations, the Moon's conjunctions with the planets
// and the planets' with each other. Geocentric and apparent, on the true equator and equinox of
// date, from the positions report's own places (EclipticPlace.h); numbers only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Eclipses.h"

namespace deskeph::events {

// The groups a user picks from. kEclipses gives the eclipses of the eclipse search (Eclipses.h)
// at their greatest eclipse.
enum class EventGroup : std::uint8_t { kPhases, kSeasons, kApsides, kPlanets, kMoon, kEclipses };
inline constexpr int kEventGroupCount = 6;

enum class EventKind : std::uint8_t {
  kNewMoon, kFirstQuarter, kFullMoon, kLastQuarter,
  kMarchEquinox, kJuneSolstice, kSeptemberEquinox, kDecemberSolstice,
  kPerihelion, kAphelion, kPerigee, kApogee,
  kConjunction, kInferiorConjunction, kSuperiorConjunction, kOpposition,
  kGreatestElongationEast, kGreatestElongationWest, kStationRetrograde, kStationDirect,
  kMoonConjunction, kPlanetConjunction,
  kSolarEclipse, kLunarEclipse,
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
};

// One phenomenon. body is the row's object (a BodyId: the Moon for the phases, the Sun for the
// seasons, the Earth for perihelion and aphelion, the planet otherwise); otherBody the second
// planet of a planet-conjunction (the outer one), -1 else. An eclipse's body is the one eclipsed
// and its type is eclipseType (kPartial for the other kinds, where it means nothing).
struct PhenomenonRow {
  double jd;  // TDT Julian date
  EventKind kind;
  std::int16_t body;
  std::int16_t otherBody;
  double value;  // in the unit of ValueOf(kind); NaN for kNone
  EclipseType eclipseType = EclipseType::kPartial;
};

EventGroup GroupOf(EventKind kind);
EventValue ValueOf(EventKind kind);

// Which groups to search: indexed by EventGroup.
struct EventGroups {
  bool on[kEventGroupCount] = {true, true, true, true, true, false};
  bool Has(EventGroup group) const { return on[static_cast<int>(group)]; }
};

// Days between the samples of the event functions (Phenomena.cpp says why each can take it).
// Near FirstPlaceDate and LastPlaceDate (EclipticPlace.h) the samples stop at them: a turn too
// near them to be bracketed there is not found.
inline constexpr double kSampleStep = 4.0;

// The phenomena of the groups with instants in start..end (TDT Julian dates, both included), in
// time order, each refined to 0.1 s of TDT, at full accuracy. Dates outside
// FirstPlaceDate..LastPlaceDate (EclipticPlace.h) are not searched for the planets' events; the
// Sun's and the Moon's alone are searched from 0.02 days after the span's start.
std::vector<PhenomenonRow> FindPhenomena(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                         double start, double end, const EventGroups& groups);

}  // namespace deskeph::events
