// Eclipses of the Sun and the Moon found in a window of time: the global circumstances of each one
// (type, greatest eclipse, gamma, magnitudes, contacts) and, for a place, the local ones.
//
// Everything comes from the program's apparent places of the Sun and the Moon (PlaceComputation
// at full accuracy: the places of the positions report) and their distances. Instants are TDT
// Julian dates; a row carries the year's TDT - UT beside them for the views.
//
// Shadow convention. Solar: the Moon's shadow cones on the Besselian fundamental plane, the Earth
// an ellipsoid of equatorial radius 6378.137 km and flattening 1/298.257, the Moon's radius
// k = 0.2725076 Earth radii for penumbra and umbra and 0.272281 for the duration of the central
// phase, the Sun's radius 696,000 km. Lunar: the Earth's shadow cones with the Earth's equatorial
// radius taken 1/85 larger (Danjon's rule) and the Moon's radius k.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/ShadowGeometry.h"

namespace deskeph::events {

enum class EclipseKind { kSolar, kLunar };

// Solar: partial, annular, total, hybrid; lunar: penumbral, partial, total.
enum class EclipseType { kPartial, kAnnular, kTotal, kHybrid, kPenumbral };

// The contacts of an eclipse as a whole, in this order in EclipseRow::contacts. Solar: P1/P4 the
// partial phase begins and ends on the Earth, U1/U4 the umbra (or antumbra) first and last
// touches it (U2/U3 none). Lunar: the Moon's limb touches the penumbra (P1, P4) and the umbra
// from outside (U1, U4) and from inside (U2, U3).
enum ContactIndex { kP1 = 0, kU1 = 1, kU2 = 2, kU3 = 3, kU4 = 4, kP4 = 5 };
inline constexpr int kContactCount = 6;

// Whether a body is above the horizon at an instant: the upper limb above the apparent horizon
// (true topocentric altitude of the centre above -(34' + semidiameter)).
enum class Horizon { kAbove, kBelow };

// One instant at the observer: TDT Julian date and the altitude (degrees, true, topocentric) of
// the Sun (solar) or the Moon (lunar) then.
struct LocalInstant {
  double jd = 0.0;
  double altitude = 0.0;
  Horizon horizon = Horizon::kAbove;
};

// What an observer at a place sees. Solar: contacts C1..C4 (C2 and C3 only inside the central
// path), the maximum, the magnitude (fraction of the Sun's diameter covered) and obscuration
// (fraction of its disc covered) at the maximum; no contacts at all where the penumbra misses the
// place. Lunar: the Moon at each contact of the eclipse (empty where the eclipse has none) and at
// greatest eclipse. visible: some part of the eclipse with the body above the horizon.
struct LocalCircumstances {
  bool visible = false;
  std::optional<LocalInstant> c1, c2, maximum, c3, c4;
  std::optional<double> magnitude;
  std::optional<double> obscuration;
  std::array<std::optional<LocalInstant>, kContactCount> lunarContacts;
};

// One eclipse, as the views show it.
struct EclipseRow {
  EclipseKind kind = EclipseKind::kSolar;
  EclipseType type = EclipseType::kPartial;
  double jd = 0.0;      // greatest eclipse, TDT Julian date
  double deltaT = 0.0;  // TDT - UT, seconds (UT = jd - deltaT / 86400)
  // Solar: the least distance of the shadow axis from the Earth's centre; lunar: of the Moon's
  // centre from the axis of the Earth's shadow. Earth radii, positive north.
  double gamma = 0.0;
  // Solar: at the point of greatest eclipse, the fraction of the Sun's diameter covered, or for a
  // central eclipse the ratio of the Moon's apparent diameter to the Sun's; the Moon's radius is
  // k for a partial eclipse, the central one for a total or annular one, as the canons take them. Lunar: the penumbral
  // magnitude (fraction of the Moon's diameter inside the penumbra).
  double magnitude = 0.0;
  std::optional<double> umbralMagnitude;  // lunar only; negative when the Moon misses the umbra
  bool central = false;                   // solar: the shadow axis meets the Earth
  std::optional<double> latitude;         // solar, central: greatest eclipse, geodetic degrees
  std::optional<double> longitude;        // ... east positive
  std::optional<double> centralDuration;  // ... totality or annularity there, seconds
  std::array<std::optional<double>, kContactCount> contacts;  // TDT Julian dates
  std::optional<double> partialDuration;  // lunar: U1 to U4, seconds
  std::optional<double> totalDuration;    // lunar: U2 to U3, seconds
  int saros = 0;                          // the Saros series (Saros.h)
  std::optional<LocalCircumstances> local;
};

// The result of a search: the eclipses in time order, and whether the search had to stop at the
// ephemeris span (an eclipse near the edge or the window beyond it is then not given).
struct EclipseList {
  std::vector<EclipseRow> rows;
  bool endedAtSpanStart = false;
  bool endedAtSpanEnd = false;
};

// The eclipses any phase of which falls inside [startUt, endUt) (UT Julian dates), with the local
// circumstances at place when given; at full accuracy.
EclipseList FindEclipses(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double startUt,
                         double endUt, const std::optional<ephemeris::GeodeticPlace>& place);

// The Moon's shadow that the search uses (the Moon's radius k of the cones), for the computations
// built on it (the path of an eclipse on the Earth): the Besselian elements at the TDT date jd
// with its sidereal time; false outside the span. Sets the ephemeris to full accuracy.
bool SolarShadowAt(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double jd,
                   shadow::DatedShadow& shadow);

}  // namespace deskeph::events
