/*
 * Computes what stands where in the sky from one place at one instant: Sun, Moon and planets, then
 * the catalog's stars, then the ecliptic. Bodies and stars get their positions through RowAt, a
 * one-row altaz table, while the ecliptic points are worked out here from the obliquity and the
 * local sidereal time. The bodies come first because the Moon's bright limb needs the Sun's and
 * Moon's rows, and because a body without a row ends the computation.
 */
#include "reports/SkyAtInstant.h"

#include <cmath>

#include "catalog/CatalogStar.h"
#include "catalog/CatalogStarSource.h"
#include "ephemeris/TimeAndVectors.h"
#include "ephemeris/Topocentric.h"
#include "events/EclipticPlace.h"
#include "events/ObserverSky.h"
#include "reports/PhysicalEphemeris.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

namespace {

constexpr double kDegree = ephemeris::kRadiansPerDegree;

// The Sun and the Moon must stay first and second: ComputeSkyAtInstant reads them as bodies[0] and
// bodies[1].
constexpr std::int16_t kBodies[] = {ephemeris::kSun,     ephemeris::kMoon,   ephemeris::kMercury,
                                    ephemeris::kVenus,   ephemeris::kMars,   ephemeris::kJupiter,
                                    ephemeris::kSaturn,  ephemeris::kUranus, ephemeris::kNeptune};

// The code is the index and is not checked, so it must lie in 0 to 10; the negative star codes
// must not come here.
const char* BodyName(std::int16_t code) {
  static constexpr const char* kNames[] = {"Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
                                           "Saturn", "Uranus",  "Neptune", "Pluto", "Moon"};
  return kNames[code];
}

// The altaz table's one row at ut for code; false outside the span.
bool RowAt(ephemeris::PlaceComputation& places, const ephemeris::Ephemeris& ephemeris,
           const ephemeris::GeodeticPlace& place, std::int16_t code, double ut, AltAzRow& row) {
  const events::ObserverSky sky(places, ephemeris, place, code);
  const std::vector<AltAzRow> rows = ComputeAltAz(sky, ephemeris, ut, 0.0, 1);
  if (rows.empty()) return false;
  row = rows.front();
  return true;
}

// The initial bearing of the great circle from (altitude1, azimuth1) to (altitude2, azimuth2),
// degrees from the direction toward the zenith through increasing azimuth.
double Bearing(double altitude1, double azimuth1, double altitude2, double azimuth2) {
  // The result lies in -180 to 180. With equal azimuths a higher second point gives 0 and a lower
  // one 180; with both on the horizon and the second 90 degrees further in azimuth it is 90.
  const double h1 = altitude1 * kDegree, h2 = altitude2 * kDegree;
  const double d = (azimuth2 - azimuth1) * kDegree;
  return std::atan2(std::sin(d) * std::cos(h2), std::cos(h1) * std::sin(h2) - std::sin(h1) * std::cos(h2) * std::cos(d)) /
         kDegree;
}

}  // namespace

SkyAtInstant ComputeSkyAtInstant(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                                 ephemeris::PrecessionNutation& precessionNutation,
                                 const catalog::CatalogMemory& catalog, const ephemeris::GeodeticPlace& place,
                                 double ut, double magnitudeLimit) {
  SkyAtInstant sky;
  sky.ut = ut;
  // deltaT is in seconds and the dates are in days: 69.12 s adds 0.0008 day.
  const double tdt = ut + ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  for (std::int16_t code : kBodies) {
    SkyObject body;
    body.code = code;
    body.name = BodyName(code);
    body.magnitude = std::nan("");
    // Returns with complete still false and just the bodies found so far.
    if (!RowAt(places, ephemeris, place, code, ut, body.position)) return sky;
    sky.bodies.push_back(body);
  }
  // These references stay valid because nothing is added to bodies after this point.
  const AltAzRow& sun = sky.bodies[0].position;
  const AltAzRow& moon = sky.bodies[1].position;
  sky.moon.illuminatedFraction =
      ComputePhysicalEphemeris(ephemeris, precessionNutation, tdt, ephemeris::kMoon, ephemeris::Accuracy::kFull)
          .illuminatedFraction;
  sky.moon.brightLimbBearing = Bearing(moon.altitude, moon.azimuth, sun.altitude, sun.azimuth);

  for (int k = 1; k <= catalog.SlotsInUse(); ++k) {
    const catalog::CatalogStar& star = catalog.Slot(k);
    // Written as a negated less-than so that a NaN magnitude is skipped too. A star exactly at the
    // limit is left out.
    if (!(star.magnitude < magnitudeLimit) || !catalog::ObjectGivesPlace(catalog, static_cast<std::int16_t>(-k))) {
      continue;
    }
    SkyObject object;
    object.code = static_cast<std::int16_t>(-k);
    object.name = catalog::NameText(star.name2);
    object.designation = catalog::NameText(star.name1);
    object.magnitude = star.magnitude;
    // Unlike a body, a star without a row is dropped and the rest go on.
    if (!RowAt(places, ephemeris, place, object.code, ut, object.position)) continue;
    sky.stars.push_back(object);
  }

  // The ecliptic of date: its points on the true equator, then the horizon by the apparent
  // sidereal time, with the altaz table's refraction.
  const double obliquity = events::TrueObliquity(tdt);
  // The sum is made in degrees and turned back into hours: 23 h and 30 degrees east give 345 + 30
  // = 375, a full turn and 15 degrees, so 1 h.
  const double localSiderealTime =
      ephemeris::NormalDegrees(ephemeris::ApparentSiderealTimeAtTdt(ephemeris, tdt, ephemeris::Accuracy::kFull) * 15.0 + place.longitude) / 15.0;
  // Both 0 and 360 are included, which closes the curve: steps of 2 degrees give 181 points.
  for (double longitude = 0.0; longitude <= 360.0; longitude += kEclipticStep) {
    const double l = longitude * kDegree;
    // The two-argument arctangent keeps the right quadrant. At longitude 90 the right ascension is
    // 6 h and the declination equals the obliquity.
    const double ra = ephemeris::NormalDegrees(std::atan2(std::sin(l) * std::cos(obliquity), std::cos(l)) / kDegree) / 15.0;
    const double dec = std::asin(std::sin(obliquity) * std::sin(l)) / kDegree;
    EclipticPoint point;
    point.longitude = longitude;
    double altitude = 0.0;
    ephemeris::HorizonFromEquator(ephemeris::HourAngle(localSiderealTime, ra), dec, place.latitude, point.azimuth,
                                  altitude);
    // The refraction formula holds down to the horizon; the chart draws nothing below it.
    point.apparentAltitude = altitude > -1.0 ? altitude + Refraction(altitude) : altitude;
    sky.ecliptic.push_back(point);
  }
  // Set just here, after the bodies, stars and ecliptic are filled in.
  sky.complete = true;
  return sky;
}

}  // namespace deskeph::reports
