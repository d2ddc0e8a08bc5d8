/*
 * Builds the fundamental plane of the Moon's shadow and carries points between it and the Earth's
 * surface. ShadowOf supplies the axes that the other plane functions project on; SurfaceOfPlane
 * goes from plane to ground through OnEllipsoid and GeodeticOf, and PlaneOfSurface goes back.
 * Sidereal time enters only where the turning Earth matters.
 */
#include "events/ShadowGeometry.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::events::shadow {

ShadowElements ShadowOf(const Vector3& source, double sourceRadiusKm, const Vector3& moon, double moonRadius) {
  ShadowElements e;
  const Vector3 axis = Minus(source, moon);
  const double g = ephemeris::Length(axis);
  e.ez = Scaled(axis, 1.0 / g);
  // The pole crossed with ez, hence in the equator; it has no direction if the axis points at a
  // pole.
  e.ex = Unit({-e.ez[1], e.ez[0], 0.0});
  e.ey = Cross(e.ez, e.ex);
  const Vector3 m = Scaled(moon, 1.0 / kEarthRadiusKm);
  e.x = ephemeris::Dot(m, e.ex);
  e.y = ephemeris::Dot(m, e.ey);
  e.z = ephemeris::Dot(m, e.ez);
  const double moonKm = moonRadius * kEarthRadiusKm;
  // Tangent lines crossing between the bodies bound the penumbra (sum of radii), outer ones the
  // umbra (difference). For a star the radius is 0, both angles nearly vanish and l1, l2 come out
  // near moonRadius and -moonRadius.
  const double sinF1 = (sourceRadiusKm + moonKm) / g;
  const double sinF2 = (sourceRadiusKm - moonKm) / g;
  const double cosF1 = std::sqrt(1.0 - sinF1 * sinF1);
  const double cosF2 = std::sqrt(1.0 - sinF2 * sinF2);
  e.tanF1 = sinF1 / cosF1;
  e.tanF2 = sinF2 / cosF2;
  e.l1 = e.z * e.tanF1 + moonRadius / cosF1;
  // With tanF2 0.0046, z = 57 gives 0.2622 - 0.2725 = -0.0103, z = 60 gives +0.0035.
  e.l2 = e.z * e.tanF2 - moonRadius / cosF2;
  return e;
}

double OutlineRho(const ShadowElements& e) {
  const double e2 = kEarthFlattening * (2.0 - kEarthFlattening);
  // Squared cosine of the axis' declination: at 0 the outline's rho is 1 - flattening, at a pole
  // 1.
  const double cosD2 = e.ez[0] * e.ez[0] + e.ez[1] * e.ez[1];
  return std::sqrt(1.0 - e2 * cosD2);
}

double OutlineRadius(const ShadowElements& e, double x, double y) {
  const double rho = OutlineRho(e);
  const double r = std::hypot(x, y);
  // The centre has no direction; this avoids 0 / 0.
  if (r == 0.0) return rho;
  const double c = x / r, s = y / r;
  return rho / std::sqrt(rho * rho * c * c + s * s);
}

// Puts q + zeta d into the ellipsoid's equation, giving a2 zeta² + 2 b2 zeta + c2 = 0. With the
// axis in the equator, xi = 0.6 and eta = 0 give a2 = 1, b2 = 0, c2 = -0.64 and zeta = 0.8.
SurfacePoint OnEllipsoid(const ShadowElements& e, double xi, double eta) {
  const double b = 1.0 / ((1.0 - kEarthFlattening) * (1.0 - kEarthFlattening));
  const Vector3 q{xi * e.ex[0] + eta * e.ey[0], xi * e.ex[1] + eta * e.ey[1], xi * e.ex[2] + eta * e.ey[2]};
  const Vector3& d = e.ez;
  const double a2 = d[0] * d[0] + d[1] * d[1] + b * d[2] * d[2];
  const double b2 = q[0] * d[0] + q[1] * d[1] + b * q[2] * d[2];
  const double c2 = q[0] * q[0] + q[1] * q[1] + b * q[2] * q[2] - 1.0;
  SurfacePoint s;
  s.discriminant = b2 * b2 - a2 * c2;
  // The larger root lies toward the source; the clamp keeps a missing line from yielding NaN.
  s.zeta = (-b2 + std::sqrt(std::max(s.discriminant, 0.0))) / a2;
  s.point = {q[0] + s.zeta * d[0], q[1] + s.zeta * d[1], q[2] + s.zeta * d[2]};
  return s;
}

void GeodeticOf(const Vector3& point, double gast, double& latitude, double& longitude) {
  const double b = (1.0 - kEarthFlattening) * (1.0 - kEarthFlattening);
  // Dividing by (1 - flattening)² turns the geocentric slope into the geodetic one, which is exact
  // only for points on the ellipsoid.
  latitude = std::atan2(point[2], b * std::hypot(point[0], point[1])) / ephemeris::kRadiansPerDegree;
  // Right ascension 30 degrees at gast 5 h gives 30 - 75 = -45, west.
  longitude =
      ephemeris::SignedDegrees(std::atan2(point[1], point[0]) / ephemeris::kRadiansPerDegree - gast * 15.0);
}

bool SurfaceOfPlane(const DatedShadow& shadow, double xi, double eta, double& latitude, double& longitude,
                    double& zeta) {
  const SurfacePoint s = OnEllipsoid(shadow, xi, eta);
  GeodeticOf(s.point, shadow.gast, latitude, longitude);
  zeta = s.zeta;
  return s.discriminant >= 0.0;
}

void PlaneOfSurface(const DatedShadow& shadow, double latitude, double longitude, double& xi, double& eta,
                    double& zeta) {
  const double e2 = kEarthFlattening * (2.0 - kEarthFlattening);
  const double phi = latitude * ephemeris::kRadiansPerDegree;
  const double theta = (longitude + shadow.gast * 15.0) * ephemeris::kRadiansPerDegree;
  // The radius of curvature across the meridian, in equatorial radii; the factor 1 - e2 below
  // shortens it along the Earth's axis.
  const double n = 1.0 / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  const Vector3 point{n * std::cos(phi) * std::cos(theta), n * std::cos(phi) * std::sin(theta),
                      n * (1.0 - e2) * std::sin(phi)};
  xi = ephemeris::Dot(point, shadow.ex);
  eta = ephemeris::Dot(point, shadow.ey);
  zeta = ephemeris::Dot(point, shadow.ez);
}

double AltitudeFrom(const Vector3& body, const ephemeris::GeodeticPlace& place, const Vector3& observer,
                    double gast) {
  const Vector3 seen = Minus(body, observer);
  const Vector3 up = ephemeris::ZenithDirection(place, gast);
  // Rounding can push the sine just past 1, where asin would return NaN.
  return std::asin(std::clamp(ephemeris::Dot(seen, up) / ephemeris::Length(seen), -1.0, 1.0)) /
         ephemeris::kRadiansPerDegree;
}

Vector3 ObserverKm(const ephemeris::GeodeticPlace& place, double gast) {
  return Scaled(ephemeris::ObserverPosition(place, gast), ephemeris::kilometresPerAu);
}

}  // namespace deskeph::events::shadow
