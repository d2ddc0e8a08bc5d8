#include "ephemeris/TimeAndVectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace deskeph::ephemeris {
namespace {

TEST(TdbMinusTdtTest, StaysWithinItsAmplitudeOverTheSpan) {
  double smallest = 1.0;
  double largest = -1.0;
  for (double jd = 2448240.5; jd <= 2448640.5; jd += 0.25) {
    const double difference = TdbMinusTdt(jd);
    smallest = std::fmin(smallest, difference);
    largest = std::fmax(largest, difference);
    ASSERT_LT(std::fabs(difference), 0.0017) << jd;
    ASSERT_LT(std::fabs(difference) / 86400.0, 2e-8) << jd;
  }
  // The annual term reaches nearly its full 1.66 ms within the span.
  EXPECT_GT(largest, 0.0016);
  EXPECT_LT(smallest, -0.0016);
}

TEST(TdbMinusTdtTest, PeaksWithTheEarthsMeanAnomalyNearQuadrature) {
  // Perihelion is early January, so TDB runs ahead of TDT most in early April and behind most in
  // early October.
  EXPECT_GT(TdbMinusTdt(2448350.5), 0.0016);  // 1991 April 4
  EXPECT_LT(TdbMinusTdt(2448533.5), -0.0016); // 1991 October 4
}

TEST(StarToVectorsTest, StarWithoutParallaxIsFarAwayButFinite) {
  for (double parallax : {0.0, -0.5}) {
    Vector3 position{}, velocity{};
    StarToVectors(5.0, -30.0, 0.0, 0.0, parallax, 0.0, position, velocity);
    EXPECT_NEAR(Length(position) / (arcsecondsPerRadian / 1e-7), 1.0, 1e-12) << parallax;
  }
}

TEST(StarToVectorsTest, AngularMotionDoesNotDependOnTheParallax) {
  // A century of proper motion (no radial velocity) moves the direction by the catalog's motion,
  // whatever distance the star is put at.
  double raFar = 0.0, decFar = 0.0, raNear = 0.0, decNear = 0.0;
  for (double parallax : {0.0, 0.2}) {
    Vector3 position{}, velocity{}, moved{};
    StarToVectors(3.0, 0.0, 10.0, -50.0, parallax, 0.0, position, velocity);
    ApplySpaceMotion(j2000, position, velocity, j2000 + daysPerJulianCentury, moved);
    VectorToRaDec(moved, parallax > 0.0 ? raNear : raFar, parallax > 0.0 ? decNear : decFar);
  }
  EXPECT_NEAR(raNear, raFar, 1e-12);
  EXPECT_NEAR(decNear, decFar, 1e-12);
  // 10 seconds of time and -50 arcseconds per century (linear in space, so only nearly).
  EXPECT_NEAR((raNear - 3.0) * 3600.0, 10.0, 1e-4);
  EXPECT_NEAR(decNear * 3600.0, -50.0, 1e-4);
}

TEST(StarToVectorsTest, RadialVelocityMovesAlongTheLineOfSight) {
  Vector3 position{}, velocity{}, moved{};
  StarToVectors(14.0, 45.0, 0.0, 0.0, 0.1, 30.0, position, velocity);
  ApplySpaceMotion(j2000, position, velocity, j2000 + 365.25, moved);
  const double kmPerYear = 30.0 * 86400.0 * 365.25;
  EXPECT_NEAR(Length(moved) - Length(position), kmPerYear / kilometresPerAu, 1e-6);
  double ra = 0.0, dec = 0.0;
  VectorToRaDec(moved, ra, dec);
  EXPECT_NEAR(ra, 14.0, 1e-12);
  EXPECT_NEAR(dec, 45.0, 1e-12);
}

TEST(GeocentricVectorTest, DifferenceAndLightTime) {
  Vector3 vector{};
  double lightTime = -1.0;
  GeocentricVector({1.5, -2.0, 0.25}, {1.5, -2.0, 0.25}, vector, lightTime);
  EXPECT_EQ(vector, (Vector3{0.0, 0.0, 0.0}));
  EXPECT_EQ(lightTime, 0.0);

  GeocentricVector({2.0, 2.0, 3.0}, {1.0, 0.0, 1.0}, vector, lightTime);
  EXPECT_EQ(vector, (Vector3{1.0, 2.0, 2.0}));
  EXPECT_DOUBLE_EQ(lightTime, 3.0 / 173.1446333);
}

TEST(VectorToRaDecTest, Quadrants) {
  struct Case {
    Vector3 vector;
    double ra;
    double dec;
  };
  const double root2 = std::sqrt(2.0);
  const Case cases[] = {
      {{1.0, 0.0, 0.0}, 0.0, 0.0},        {{0.0, 1.0, 0.0}, 6.0, 0.0},
      {{-1.0, 0.0, 0.0}, 12.0, 0.0},      {{-1.0, -0.0, 0.0}, 12.0, 0.0},
      {{0.0, -1.0, 0.0}, 18.0, 0.0},      {{1.0, 1.0, root2}, 3.0, 45.0},
      {{-1.0, -1.0, -root2}, 15.0, -45.0}, {{1.0, -1.0, 0.0}, 21.0, 0.0},
      {{0.0, 0.0, 2.0}, 0.0, 90.0},       {{0.0, 0.0, -2.0}, 0.0, -90.0},
  };
  for (const Case& c : cases) {
    double ra = -1.0, dec = -1.0;
    VectorToRaDec(c.vector, ra, dec);
    EXPECT_NEAR(ra, c.ra, 1e-12) << c.vector[0] << " " << c.vector[1] << " " << c.vector[2];
    EXPECT_NEAR(dec, c.dec, 1e-12) << c.vector[0] << " " << c.vector[1] << " " << c.vector[2];
  }
}

TEST(VectorToRaDecTest, SlightlyNegativeYIsJustBelow24NeverNegativeNor24) {
  double ra = 0.0, dec = 0.0;
  VectorToRaDec({1.0, -1e-9, 0.0}, ra, dec);
  EXPECT_LT(ra, 24.0);
  EXPECT_GT(ra, 23.9999);

  // Too small to show in 24 - angle, and an exact -0: both are 0 hours, not 24 or -0.
  for (double y : {-1e-300, -0.0}) {
    VectorToRaDec({1.0, y, 0.0}, ra, dec);
    EXPECT_EQ(ra, 0.0) << y;
    EXPECT_FALSE(std::signbit(ra)) << y;
  }
}

}  // namespace
}  // namespace deskeph::ephemeris
