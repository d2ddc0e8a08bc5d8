/*
 * Turns right ascension, declination and geodetic places into vectors and angles by plain
 * trigonometry, and keeps no state. Right ascension and sidereal time arrive in hours and are
 * multiplied by 15 to give degrees, then radians. Separations are taken with atan2 from a sine
 * part and a cosine part, because acos loses digits near 0 and 180 degrees. ObserverPosition takes
 * the meridian coordinates from ObserverAxisDistances and turns them by the local sidereal time.
 */
#include "ephemeris/Geometry.h"

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

double AngularSeparation(double ra1, double dec1, double ra2, double dec2) {
  const double a1 = ra1 * 15.0 * kRadiansPerDegree;
  const double a2 = ra2 * 15.0 * kRadiansPerDegree;
  const double d1 = dec1 * kRadiansPerDegree;
  const double d2 = dec2 * kRadiansPerDegree;
  const double da = a2 - a1;
  const double x = std::cos(d2) * std::sin(da);
  const double y = std::cos(d1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::cos(da);
  const double z = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(da);
  return std::atan2(std::hypot(x, y), z) / kRadiansPerDegree;
}

Vector3 VectorOfDirection(double ra, double dec, double length) {
  const double a = ra * 15.0 * kRadiansPerDegree;
  const double d = dec * kRadiansPerDegree;
  return {length * std::cos(d) * std::cos(a), length * std::cos(d) * std::sin(a), length * std::sin(d)};
}

double AngleBetween(const Vector3& a, const Vector3& b) {
  const Vector3 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(Length(c), Dot(a, b));
}

void EclipticOfDirection(double ra, double dec, double obliquity, double& longitude, double& latitude) {
  const double a = ra * 15.0 * kRadiansPerDegree;
  const double d = dec * kRadiansPerDegree;
  const double x = std::cos(d) * std::cos(a);
  const double y = std::cos(d) * std::sin(a);
  const double z = std::sin(d);
  // A rotation about the x axis, which points to the equinox: ra 6 h with dec equal to the
  // obliquity gives ye = 1 and ze = 0, so longitude 90 and latitude 0.
  const double ye = y * std::cos(obliquity) + z * std::sin(obliquity);
  const double ze = z * std::cos(obliquity) - y * std::sin(obliquity);
  longitude = NormalDegrees(std::atan2(ye, x) / kRadiansPerDegree);
  latitude = std::atan2(ze, std::hypot(x, ye)) / kRadiansPerDegree;
}

void ObserverAxisDistances(const GeodeticPlace& place, double& fromAxis, double& fromEquator) {
  const double phi = place.latitude * kRadiansPerDegree;
  const double e2 = kWgs84Flattening * (2.0 - kWgs84Flattening);
  const double s = std::sin(phi);
  const double n = kWgs84EquatorialRadiusKm / std::sqrt(1.0 - e2 * s * s);  // prime vertical radius
  const double h = place.height / 1000.0;
  fromAxis = (n + h) * std::cos(phi);
  // The factor 1 - e2 brings in the flattening: at a pole with height 0 the result is 6356.752 km,
  // against 6378.137 km from the axis at the equator.
  fromEquator = (n * (1.0 - e2) + h) * s;
}

Vector3 ObserverPosition(const GeodeticPlace& place, double gast) {
  double fromAxis = 0.0;
  double fromEquator = 0.0;
  ObserverAxisDistances(place, fromAxis, fromEquator);
  // East longitude adds to the sidereal time: gast 6 h at 15 degrees east gives 105 degrees.
  const double localSidereal = (gast * 15.0 + place.longitude) * kRadiansPerDegree;
  return {fromAxis * std::cos(localSidereal) / kilometresPerAu, fromAxis * std::sin(localSidereal) / kilometresPerAu,
          fromEquator / kilometresPerAu};
}

Vector3 ZenithDirection(const GeodeticPlace& place, double gast) {
  const double phi = place.latitude * kRadiansPerDegree;
  const double localSidereal = (gast * 15.0 + place.longitude) * kRadiansPerDegree;
  return {std::cos(phi) * std::cos(localSidereal), std::cos(phi) * std::sin(localSidereal), std::sin(phi)};
}

}  // namespace deskeph::ephemeris
