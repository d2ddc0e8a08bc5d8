#include "reports/MoonDayByDay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/Geometry.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/EclipticPlace.h"
#include "events/Phenomena.h"
#include "reports/PhysicalEphemeris.h"

namespace deskeph::reports {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Longer than a synodic month: the new Moon before any date is within this many days of it.
constexpr double kMonthBack = 31.0;

}  // namespace

std::vector<MoonDayRow> ComputeMoonDayByDay(ephemeris::Ephemeris& ephemeris,
                                            ephemeris::PrecessionNutation& precessionNutation,
                                            ephemeris::PlaceComputation& places, double start, double interval,
                                            int lines) {
  std::vector<MoonDayRow> rows;
  if (lines < 1 || !std::isfinite(start) || !std::isfinite(interval)) return rows;
  const double first = events::FirstPlaceDate(ephemeris);
  const double last = events::LastPlaceDate(ephemeris);
  // The dates of the table that the tables can give.
  std::vector<double> dates;
  for (int i = 0; i < lines; ++i) {
    const double jd = start + interval * i;
    if (!(jd >= first && jd <= last)) break;
    dates.push_back(jd);
  }
  if (dates.empty()) return rows;

  // The new Moons of the events, from a month before the earliest date to the latest.
  const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
  events::EventGroups phases;
  for (bool& on : phases.on) on = false;
  phases.on[static_cast<int>(events::EventGroup::kPhases)] = true;
  const double searchFrom = *earliest - kMonthBack;
  std::vector<double> newMoons;
  for (const events::PhenomenonRow& row : events::FindPhenomena(places, ephemeris, searchFrom, *latest, phases)) {
    if (row.kind == events::EventKind::kNewMoon) newMoons.push_back(row.jd);
  }
  // Every new Moon from the first searchable date on is found; a date without one before it
  // (in the tables' first month) has no age.
  for (double jd : dates) {
    const PhysicalEphemeris p = ComputePhysicalEphemeris(ephemeris, precessionNutation, jd, ephemeris::kMoon, ephemeris::Accuracy::kFull);
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
    if (p.status != 0 || places.ComputePlace(jd, ephemeris::kApparent, ephemeris::kMoon, ra, dec, distance, parallax,
                                             semidiameter, magnitude, ephemeris::Accuracy::kFull) != 0) {
      break;
    }
    MoonDayRow row;
    row.jd = jd;
    // The physical ephemeris counts a direct rotator's longitudes westward: east is 360 less.
    row.librationLongitude = ephemeris::SignedDegrees(360.0 - p.subEarthLongitude);
    row.librationLatitude = p.subEarthLatitude;
    row.colongitude = ephemeris::NormalDegrees(90.0 - (360.0 - p.subSolarLongitude));
    row.axisPositionAngle = p.northPolePositionAngle;
    row.illuminatedFraction = p.illuminatedFraction;
    const auto after = std::upper_bound(newMoons.begin(), newMoons.end(), jd);
    row.ageDays = after == newMoons.begin() ? kNaN : jd - *(after - 1);
    row.distanceKm = distance * ephemeris::kilometresPerAu;
    row.semidiameterArcmin = semidiameter / 60.0;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace deskeph::reports
