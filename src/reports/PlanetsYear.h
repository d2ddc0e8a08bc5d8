// The planets' year: for each day of zone time, the exact rise, transit and set of Mercury to
// Saturn and the Sun's rise, set and twilights (the rows of riseset --exact), and the phenomena
// of the window that mark the planets' year: the new and full Moons, the planets' conjunctions
// with the Sun and their oppositions (the rows of events). Numbers only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/ExactRiseSet.h"
#include "events/Phenomena.h"

namespace deskeph::reports {

inline constexpr std::array<std::int16_t, 5> kYearPlanets = {ephemeris::kMercury, ephemeris::kVenus, ephemeris::kMars,
                                                             ephemeris::kJupiter, ephemeris::kSaturn};

struct PlanetsYearRequest {
  ephemeris::GeodeticPlace place;
  double firstDayUt = 0.0;  // UT Julian date of the zone midnight of the first day
  int days = 365;
};

struct PlanetsYear {
  // The Sun's days (with twilight) and each planet's, in kYearPlanets order: days + 1 of them
  // (the day after the last, for the morning of the last night), or fewer where the span ends.
  std::vector<events::ExactRiseSetDay> sun;
  std::array<std::vector<events::ExactRiseSetDay>, kYearPlanets.size()> planets;
  // New and full Moons, conjunctions (inferior, superior) and oppositions of the planets, from
  // the first day's midnight to the last night's end, in time order.
  std::vector<events::PhenomenonRow> phenomena;
  double tdtMinusUt = 0.0;  // days
  // The number of whole nights (noon to noon) the rows cover: days, or fewer at the span's end.
  int nights = 0;
};

// The rows of the request, computed at full accuracy (the places of the one place provider).
PlanetsYear ComputePlanetsYear(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                               const PlanetsYearRequest& request);

}  // namespace deskeph::reports
