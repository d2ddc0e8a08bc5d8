// Transits of Mercury and Venus across the Sun found in a window of time: the contacts seen from
// the Earth's centre, the greatest transit and the least separation of the centres, and for a
// place the local contacts with the Sun's altitude at each.
//
// From the program's apparent places of the Sun and the planet (the positions report's chain at
// full accuracy); the Sun's radius of the eclipses (ShadowGeometry.h), the planet's radius of the
// place computation's semidiameter table (radiusAtUnitDistance, PlaceComputation.h). Contacts I
// and IV: the discs externally tangent; II and III: internally tangent. Instants are TDT Julian
// dates; a row carries the year's TDT - UT for the views.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Eclipses.h"

namespace deskeph::events {

inline constexpr int kTransitContactCount = 4;  // I, II, III, IV in this order

// One instant at the place: the TDT Julian date, the Sun's true topocentric altitude (degrees) and
// whether its upper limb is above the apparent horizon.
struct TransitInstant {
  double jd = 0.0;
  double sunAltitude = 0.0;
  Horizon horizon = Horizon::kAbove;
};

struct TransitLocal {
  std::array<std::optional<TransitInstant>, kTransitContactCount> contacts;
  TransitInstant greatest;         // the least topocentric separation
  double leastSeparation = 0.0;    // arcseconds
};

struct TransitRow {
  std::int16_t planet = 1;  // kMercury or kVenus
  double jd = 0.0;          // greatest transit, TDT
  double deltaT = 0.0;      // TDT - UT, seconds
  double leastSeparation = 0.0;  // arcseconds, geocentric
  std::array<std::optional<double>, kTransitContactCount> contacts;  // TDT; empty where there is none
  std::optional<TransitLocal> local;
};

struct TransitList {
  std::vector<TransitRow> rows;
  bool endedAtSpanStart = false;
  bool endedAtSpanEnd = false;
};

// The transits whose greatest transit falls in [startUt, endUt) (UT Julian dates), with the local
// circumstances at place when given. Sets the ephemeris to full accuracy.
TransitList FindTransits(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double startUt,
                         double endUt, const std::optional<ephemeris::GeodeticPlace>& place);

}  // namespace deskeph::events
