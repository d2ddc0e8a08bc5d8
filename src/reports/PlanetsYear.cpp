/*
 * Puts one year's rise, set and twilight rows of the Sun beside the rise and set rows of five
 * planets, then adds the phenomena between them. The rows come first, because the shortest list
 * fixes the number of nights and that number fixes the window searched for phenomena.
 * IsPlanetsYearEvent then thins out what the search finds.
 */
#include "reports/PlanetsYear.h"

#include <algorithm>

#include "events/ObserverSky.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

namespace {

// Whether a phenomenon is one the planets' year shows.
bool IsPlanetsYearEvent(const events::PhenomenonRow& row) {
  using events::EventKind;
  // The Moon's phases pass whatever the body; the Sun-related kinds pass only for a body in
  // kYearPlanets.
  switch (row.kind) {
    case EventKind::kNewMoon:
    case EventKind::kFullMoon: return true;
    case EventKind::kConjunction:
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
    case EventKind::kOpposition:
      return std::find(kYearPlanets.begin(), kYearPlanets.end(), row.body) != kYearPlanets.end();
    default: return false;
  }
}

}  // namespace

PlanetsYear ComputePlanetsYear(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                               const PlanetsYearRequest& request) {
  PlanetsYear year;
  year.tdtMinusUt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  // The rows of riseset --exact: the Sun's upper limb with twilight, the planets' centres, the
  // program's refraction for the apparent altitudes.
  events::ExactRiseSetRequest sunRequest;
  sunRequest.firstDayUt = request.firstDayUt;
  // A night needs the next morning's row, so 365 days ask for 366 rows.
  sunRequest.days = request.days + 1;
  sunRequest.upperLimb = true;
  sunRequest.twilight = true;
  sunRequest.refraction = &Refraction;
  const events::ObserverSky sun(places, ephemeris, request.place, ephemeris::kSun);
  year.sun = events::ComputeExactRiseSet(sun, ephemeris, sunRequest);
  for (std::size_t i = 0; i < kYearPlanets.size(); ++i) {
    events::ExactRiseSetRequest planetRequest = sunRequest;
    planetRequest.upperLimb = false;
    planetRequest.twilight = false;
    const events::ObserverSky planet(places, ephemeris, request.place, kYearPlanets[i]);
    year.planets[i] = events::ComputeExactRiseSet(planet, ephemeris, planetRequest);
  }
  std::size_t covered = year.sun.size();
  for (const auto& rows : year.planets) covered = std::min(covered, rows.size());
  // With no rows at all the difference would be -1, hence the floor of 0.
  year.nights = std::max(0, static_cast<int>(covered) - 1);

  events::EventGroups groups;
  for (bool& on : groups.on) on = false;
  groups.on[static_cast<int>(events::EventGroup::kPhases)] = true;
  groups.on[static_cast<int>(events::EventGroup::kPlanets)] = true;
  const double start = request.firstDayUt + year.tdtMinusUt;
  // Nights run from noon to noon, so the last one ends half a day past a midnight: 365 nights give
  // a window of 365.5 days.
  const double end = start + year.nights + 0.5;
  if (year.nights > 0) {
    for (const events::PhenomenonRow& row : events::FindPhenomena(places, ephemeris, start, end, groups)) {
      if (IsPlanetsYearEvent(row)) year.phenomena.push_back(row);
    }
  }
  return year;
}

}  // namespace deskeph::reports
