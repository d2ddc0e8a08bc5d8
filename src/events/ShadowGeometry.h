// The geometry of a shadow cast by the Moon onto the Earth, shared by the eclipses of the Sun and
// the occultations of planets and stars: the constants of the eclipse canons, the Besselian
// fundamental plane of a light source behind the Moon, the Earth's outline on it and where a line
// parallel to the axis meets the ellipsoid.
#pragma once

#include "ephemeris/Geometry.h"
#include "ephemeris/Vector3.h"

namespace deskeph::events::shadow {

using ephemeris::Vector3;

// Earth's equatorial radius, GRS80 and WGS84, and flattening, IAU 1976 (1/298.257).
inline constexpr double kEarthRadiusKm = 6378.137;
inline constexpr double kEarthFlattening = 1.0 / 298.257;
// The Moon's radius in Earth radii for the shadow cones: the value the IAU adopted in 1982 for
// eclipse computations (1738.1 km).
inline constexpr double kMoonRadius = 0.2725076;
// The Sun's radius: IAU 1976, 696,000 km.
inline constexpr double kSunRadiusKm = 696000.0;
// The apparent horizon: refraction at the horizon, degrees; a body is up while its upper limb is.
inline constexpr double kHorizonRefraction = 34.0 / 60.0;

inline Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vector3 Scaled(const Vector3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vector3 Unit(const Vector3& a) { return Scaled(a, 1.0 / ephemeris::Length(a)); }

// The Besselian elements of the Moon's shadow at one instant. Fundamental plane through the
// Earth's centre perpendicular to the shadow axis (ez, toward the source of light); ex east along
// the equator, ey north. x, y, z: the Moon's centre, Earth radii; l1, l2: radii of the penumbra
// and umbra on the plane (l2 negative where the umbra reaches past it: the source wholly hidden);
// tanF1, tanF2 the tangents of the cones' half angles.
struct ShadowElements {
  Vector3 ex{}, ey{}, ez{};
  double x = 0.0, y = 0.0, z = 0.0;
  double l1 = 0.0, l2 = 0.0;
  double tanF1 = 0.0, tanF2 = 0.0;
};

// The elements for a source of radius sourceRadiusKm at source (km, geocentric, equator of date)
// behind the Moon at moon (km), the Moon's radius moonRadius Earth radii. A star is a source of
// radius 0 at a great distance in its direction.
ShadowElements ShadowOf(const Vector3& source, double sourceRadiusKm, const Vector3& moon, double moonRadius);

// The ellipsoid's outline on the fundamental plane is an ellipse of semi-axes 1 (x) and rho1 (y).
double OutlineRho(const ShadowElements& e);

// The outline's radius (Earth radii) in the direction of the point (x, y) of the plane.
double OutlineRadius(const ShadowElements& e, double x, double y);

// Where the line through (xi, eta) of the plane parallel to the axis meets the ellipsoid on the
// source's side: the point in Earth radii (equator of date) and the discriminant, negative where
// the line misses (the point is then the nearest approach, the root taken as double).
struct SurfacePoint {
  Vector3 point{};
  double zeta = 0.0;
  double discriminant = 0.0;
};
SurfacePoint OnEllipsoid(const ShadowElements& e, double xi, double eta);

// The elements with the Greenwich apparent sidereal time of their instant (hours), which turns the
// plane's points into places on the Earth (the path of an eclipse).
struct DatedShadow : ShadowElements {
  double gast = 0.0;
};

// Where the line through (xi, eta) of the plane parallel to the axis meets the ellipsoid on the
// source's side: geodetic latitude and east longitude (degrees) and zeta (the point's height above
// the plane, Earth radii). False where the line misses (the values are then those of the root
// taken as double, the limb).
bool SurfaceOfPlane(const DatedShadow& shadow, double xi, double eta, double& latitude, double& longitude,
                    double& zeta);

// The plane's point (xi, eta) and zeta of the geodetic place (degrees, on the ellipsoid) at the
// elements' instant; zeta < 0 on the Earth's night side.
void PlaneOfSurface(const DatedShadow& shadow, double latitude, double longitude, double& xi, double& eta,
                    double& zeta);

// Geodetic latitude and east longitude (degrees) of a point (Earth radii, equator of date) at
// the Greenwich apparent sidereal time gast (hours).
void GeodeticOf(const Vector3& point, double gast, double& latitude, double& longitude);

// Altitude (degrees) of a body at vector body (km, geocentric) seen from place at observer (km)
// when the Greenwich apparent sidereal time is gast (hours).
double AltitudeFrom(const Vector3& body, const ephemeris::GeodeticPlace& place, const Vector3& observer,
                    double gast);

// The observer's geocentric vector, km, at the Greenwich apparent sidereal time gast (hours).
Vector3 ObserverKm(const ephemeris::GeodeticPlace& place, double gast);

}  // namespace deskeph::events::shadow
