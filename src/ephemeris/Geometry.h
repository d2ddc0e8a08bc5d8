// Geometry the computations share: angles brought into their ranges, the separation of two
// directions, the ecliptic of a direction, and the observer on the WGS84 ellipsoid.
#pragma once

#include <cmath>

#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

// The constants of angle for every computation and report.
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;
inline constexpr double kRadiansPerHour = kPi / 12.0;

// A longitude brought into -180..+180 degrees. Infinities and NaN are returned as they are.
inline double ReduceLongitude(double longitude) {
  if (!std::isfinite(longitude)) return longitude;
  // Beyond one and a half turns whole turns come off first; fmod is exact, and within them the
  // single subtraction or addition below is exact as well, so every ordinary value keeps its bits.
  if (std::fabs(longitude) > 540.0) longitude = std::fmod(longitude, 360.0);
  if (longitude > 180.0) longitude -= 360.0;
  if (longitude < -180.0) longitude += 360.0;
  return longitude;
}

// An angle in degrees brought into [0, 360).
inline double NormalDegrees(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0.0 ? d + 360.0 : d;
}

// An angle in degrees brought into (-180, 180].
inline double SignedDegrees(double degrees) {
  const double d = NormalDegrees(degrees);
  return d > 180.0 ? d - 360.0 : d;
}

// Angular separation, degrees, of two directions given as right ascension (hours) and
// declination (degrees); accurate at every separation (the atan2 form).
double AngularSeparation(double ra1, double dec1, double ra2, double dec2);

// The vector of length `length` toward right ascension ra (hours) and declination dec (degrees).
Vector3 VectorOfDirection(double ra, double dec, double length);

// The angle, radians, between two vectors (not zero); accurate at every angle (the atan2 form).
double AngleBetween(const Vector3& a, const Vector3& b);

// Ecliptic longitude [0, 360) and latitude, degrees, of the direction ra (hours) and dec (degrees)
// referred to an equator with obliquity (radians) to the ecliptic: the true obliquity for the
// apparent ecliptic of date.
void EclipticOfDirection(double ra, double dec, double obliquity, double& longitude, double& latitude);

// The WGS84 ellipsoid: equatorial radius (km) and flattening.
inline constexpr double kWgs84EquatorialRadiusKm = 6378.137;
inline constexpr double kWgs84Flattening = 1.0 / 298.257223563;

// A place on the Earth: geodetic latitude and longitude (degrees, north and east positive) and
// height above the ellipsoid (metres).
struct GeodeticPlace {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

// The observer's geocentric position in AU on the true equator and equinox of date, for the
// Greenwich apparent sidereal time gast (hours). Polar motion is left out.
Vector3 ObserverPosition(const GeodeticPlace& place, double gast);

// The unit vector of the observer's vertical (the normal to the ellipsoid) on the true equator
// and equinox of date, for the Greenwich apparent sidereal time gast (hours).
Vector3 ZenithDirection(const GeodeticPlace& place, double gast);

// The observer's distance from the Earth's axis and from the equatorial plane, km (the
// geocentric rectangular coordinates in the observer's meridian).
void ObserverAxisDistances(const GeodeticPlace& place, double& fromAxis, double& fromEquator);

}  // namespace deskeph::ephemeris
