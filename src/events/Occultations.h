// Occultations of planets and stars by the Moon found in a window of time: for each, whether the
// Moon's shadow (the line from the body through the Moon's centre, widened by the Moon's radius
// and the body's) meets the Earth, the greatest occultation, its least distance from the Earth's
// centre, the point of the Earth under it and the instants it begins and ends on the Earth; and
// for a place the disappearance, reappearance and what is seen there.
//
// From the program's apparent places of the Moon, the Sun, the planets and the catalog's stars
// (the positions report's chain at full accuracy) and the shadow geometry of the eclipses
// (ShadowGeometry.h: the WGS84 Earth, the Moon's radius k); a planet's radius from the place
// computation's semidiameter table (radiusAtUnitDistance, PlaceComputation.h), Saturn's rings not
// counted. Instants are TDT Julian dates; a row carries the year's TDT - UT for the views.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Eclipses.h"

namespace deskeph::events {

// A body the Moon may hide: a planet (a BodyId, Mercury to Neptune) or the catalog star in slot k
// (code -k), with the name the views give it and its magnitude (stars).
struct OccultationTarget {
  std::int16_t code = 0;
  std::string name;
  double magnitude = 0.0;
};

// total: the body wholly hidden somewhere on the Earth (a star always); partial: a planet never
// wholly hidden.
enum class OccultationType { kTotal, kPartial };
// At the place: hidden (total), part of a planet's disc (partial), a graze, or nothing.
enum class LocalOccultationType { kTotal, kPartial, kGraze, kNone };
// Seen (the Moon up and the Sun below -6 degrees at a contact), in daylight, below the horizon,
// or nothing to see (no occultation at the place).
enum class LocalVisibility { kYes, kDaylight, kBelowHorizon, kNo };
enum class Limb { kBright, kDark };

// One instant at the place.
struct OccultationInstant {
  double jd = 0.0;
  double moonAltitude = 0.0;   // degrees, true topocentric, the Moon's centre
  double sunAltitude = 0.0;    // degrees
  double positionAngle = 0.0;  // degrees from north through east: the body from the Moon's centre
  Limb limb = Limb::kDark;     // the Moon's limb at that position angle
  Horizon horizon = Horizon::kAbove;  // the Moon's upper limb and the apparent horizon
};

struct OccultationLocal {
  LocalOccultationType type = LocalOccultationType::kNone;
  LocalVisibility visible = LocalVisibility::kNo;
  // Disappearance and reappearance: first and last contact of the discs (a star: hidden and
  // seen again); second and third: a planet's disc wholly hidden. Empty where there is none.
  std::optional<OccultationInstant> disappearance, second, third, reappearance;
  OccultationInstant greatest;   // the least topocentric separation of the centres
  double limbDistance = 0.0;     // arcseconds from the Moon's limb to the body's nearest edge
                                 // at the greatest (negative: hidden)
};

struct OccultationRow {
  OccultationTarget target;
  double jd = 0.0;       // greatest occultation, TDT
  double deltaT = 0.0;   // TDT - UT, seconds
  OccultationType type = OccultationType::kTotal;
  double leastDistance = 0.0;  // Earth radii, positive when the axis passes north of the centre
  bool central = false;        // the axis meets the Earth
  double latitude = 0.0;       // geodetic degrees: the axis on the Earth, or the nearest point
  double longitude = 0.0;      // east positive
  std::optional<double> begin, end;  // TDT: the occultation begins and ends on the Earth
  std::optional<OccultationLocal> local;
};

struct OccultationList {
  std::vector<OccultationRow> rows;
  bool endedAtSpanStart = false;
  bool endedAtSpanEnd = false;
};

// A graze: the body passes within this of the Moon's limb (arcseconds) without being hidden, or
// is hidden for less than kGrazeSeconds.
inline constexpr double kGrazeArcseconds = 30.0;
inline constexpr double kGrazeSeconds = 10.0;
// The Sun's altitude above which an occultation is in daylight, degrees.
inline constexpr double kDaylightAltitude = -6.0;

// The occultations of the targets whose greatest occultation falls in [startUt, endUt) (UT Julian
// dates), in time order, with the local circumstances at place when given. Sets the ephemeris to
// full accuracy.
OccultationList FindOccultations(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places,
                                 const std::vector<OccultationTarget>& targets, double startUt, double endUt,
                                 const std::optional<ephemeris::GeodeticPlace>& place);

}  // namespace deskeph::events
