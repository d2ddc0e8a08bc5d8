#include "ephemeris/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {
namespace {

TEST(Geometry, ObserverOnTheEllipsoidAsErfaGd2gcGivesIt) {
  // ERFA's own test of eraGd2gc (WGS84): east longitude 3.1 rad, latitude -0.5 rad, 2500 m give
  // x, y, z = -5599000.5577049947, 233011.67223479203, -3040909.4706983363 m. With the sidereal
  // time 0 the meridian of date is Greenwich's, so the observer vector is the terrestrial one.
  const GeodeticPlace place{-0.5 / kRadiansPerDegree, 3.1 / kRadiansPerDegree, 2500.0};
  const Vector3 p = ObserverPosition(place, 0.0);
  const double metresPerAu = kilometresPerAu * 1000.0;
  EXPECT_NEAR(p[0] * metresPerAu, -5599000.5577049947, 1e-6);
  EXPECT_NEAR(p[1] * metresPerAu, 233011.67223479203, 1e-6);
  EXPECT_NEAR(p[2] * metresPerAu, -3040909.4706983363, 1e-6);
  // Six sidereal hours turn it a quarter turn east.
  const Vector3 q = ObserverPosition(place, 6.0);
  EXPECT_NEAR(q[0], -p[1], 1e-15);
  EXPECT_NEAR(q[1], p[0], 1e-15);
  EXPECT_NEAR(q[2], p[2], 1e-18);
}

TEST(Geometry, PolesAndEquatorOfTheEllipsoid) {
  double fromAxis = 0.0;
  double fromEquator = 0.0;
  ObserverAxisDistances(GeodeticPlace{90.0, 0.0, 0.0}, fromAxis, fromEquator);
  EXPECT_NEAR(fromAxis, 0.0, 1e-9);
  EXPECT_NEAR(fromEquator, 6356.752314245, 1e-6);  // the WGS84 polar radius
  ObserverAxisDistances(GeodeticPlace{0.0, 0.0, 1000.0}, fromAxis, fromEquator);
  EXPECT_NEAR(fromAxis, 6379.137, 1e-9);
  EXPECT_NEAR(fromEquator, 0.0, 1e-12);
}

TEST(Geometry, AngularSeparation) {
  struct Case {
    double ra1, dec1, ra2, dec2, expected;
  };
  const Case cases[] = {
      {0.0, 0.0, 6.0, 0.0, 90.0},       {0.0, 0.0, 12.0, 0.0, 180.0},  {3.0, 89.0, 15.0, 89.0, 2.0},
      {5.0, 10.0, 5.0, 10.0, 0.0},      {0.0, -90.0, 7.0, 90.0, 180.0},
      // One arcsecond on the equator, where the cosine form would lose it.
      {10.0, 0.0, 10.0 + 1.0 / 54000.0, 0.0, 1.0 / 3600.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(AngularSeparation(c.ra1, c.dec1, c.ra2, c.dec2), c.expected, 1e-12);
}

// A direction as a vector and back; the angle between two vectors is the separation of their
// directions, whatever their lengths, down to an arcsecond.
TEST(Geometry, VectorsOfDirectionsAndTheAngleBetweenThem) {
  struct Case {
    double ra1, dec1, ra2, dec2;
  };
  const Case cases[] = {{0.0, 0.0, 6.0, 0.0},  {3.0, 89.0, 15.0, 89.0}, {23.5, -45.0, 0.5, -44.0},
                        {0.0, -90.0, 7.0, 90.0}, {10.0, 0.0, 10.0 + 1.0 / 54000.0, 0.0}};
  for (const Case& c : cases) {
    const Vector3 a = VectorOfDirection(c.ra1, c.dec1, 2.5);
    const Vector3 b = VectorOfDirection(c.ra2, c.dec2, 384400.0);
    EXPECT_NEAR(Length(a), 2.5, 1e-15);
    double ra = 0.0, dec = 0.0;
    VectorToRaDec(b, ra, dec);
    EXPECT_NEAR(dec, c.dec2, 1e-12);
    if (std::fabs(c.dec2) < 90.0) {
      EXPECT_NEAR(ra, c.ra2, 1e-12);
    }
    EXPECT_NEAR(AngleBetween(a, b) / kRadiansPerDegree, AngularSeparation(c.ra1, c.dec1, c.ra2, c.dec2), 1e-12);
  }
}

// The vertical is the normal of the ellipsoid: the axis at a pole, the equatorial plane on the
// equator, and along the observer's own position only there (geodetic, not geocentric latitude).
TEST(Geometry, ZenithOfAPlace) {
  const Vector3 pole = ZenithDirection(GeodeticPlace{90.0, 0.0, 0.0}, 5.0);
  EXPECT_NEAR(pole[2], 1.0, 1e-15);
  const Vector3 east = ZenithDirection(GeodeticPlace{0.0, 90.0, 0.0}, 0.0);  // sidereal 0h at Greenwich
  EXPECT_NEAR(east[1], 1.0, 1e-15);
  EXPECT_NEAR(east[0], 0.0, 1e-15);
  const GeodeticPlace mid{45.0, 0.0, 0.0};
  const Vector3 up = ZenithDirection(mid, 0.0);
  EXPECT_NEAR(Length(up), 1.0, 1e-15);
  EXPECT_NEAR(std::asin(up[2]) / kRadiansPerDegree, 45.0, 1e-12);
  const Vector3 at = ObserverPosition(mid, 0.0);
  // The geocentric latitude at 45 degrees is 0.19 degrees less than the geodetic one.
  EXPECT_NEAR(AngleBetween(at, up) / kRadiansPerDegree, 0.1924, 0.0001);
}

TEST(Geometry, EclipticOfDirection) {
  const double eps = 23.4392911 * kRadiansPerDegree;
  double longitude = 0.0;
  double latitude = 0.0;
  // The north pole of the equator lies at ecliptic longitude 90, latitude 90 - eps.
  EclipticOfDirection(0.0, 90.0, eps, longitude, latitude);
  EXPECT_NEAR(longitude, 90.0, 1e-9);
  EXPECT_NEAR(latitude, 90.0 - 23.4392911, 1e-9);
  // The summer solstice point: RA 6h, Dec +eps.
  EclipticOfDirection(6.0, 23.4392911, eps, longitude, latitude);
  EXPECT_NEAR(longitude, 90.0, 1e-9);
  EXPECT_NEAR(latitude, 0.0, 1e-9);
  // Just west of the equinox the longitude is near 360, not negative.
  EclipticOfDirection(23.999, 0.0, eps, longitude, latitude);
  EXPECT_GT(longitude, 359.9);
  EXPECT_LT(longitude, 360.0);
}

TEST(Geometry, AnglesIntoTheirRanges) {
  EXPECT_EQ(NormalDegrees(-90.0), 270.0);
  EXPECT_EQ(NormalDegrees(720.5), 0.5);
  EXPECT_EQ(SignedDegrees(190.0), -170.0);
  EXPECT_EQ(SignedDegrees(180.0), 180.0);
  EXPECT_EQ(SignedDegrees(-180.0), 180.0);
}

}  // namespace
}  // namespace deskeph::ephemeris
