// Tests of the physical ephemeris: the sky-plane and sub-point geometry on constructed vectors,
// the magnitude formula's special cases, and the computed ephemeris of 1991 held against
// geometric identities, the place computation and well-known events of the year.
#include "reports/PhysicalEphemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ephemeris/PlaceComputation.h"

namespace deskeph::reports {
namespace {

using ephemeris::Vector3;

constexpr double kDegree = 0.017453292519943295;
constexpr double kArcsecondsPerRadian = 206264.8062;
constexpr double kLightKmPerSecond = 299792.458;
constexpr double kJan1 = 2448257.5;  // 1991 January 1, 0h
// Degrees come from radians with an eight-decimal factor, 57.29577951: 1e-10 of the angle.
constexpr double kAngleTolerance = 1e-7;

class RecordingSink final : public ephemeris::MessageSink {
 public:
  void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// A fresh ephemeris state at the accuracy the reports use.
struct Fixture {
  RecordingSink sink;
  ephemeris::Ephemeris ephemeris{sink};
  ephemeris::PrecessionNutation rotations;
  NoStars stars;
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};

  PhysicalEphemeris At(double jd, std::int16_t body) {
    return ComputePhysicalEphemeris(ephemeris, rotations, jd, body, ephemeris::Accuracy::kReduced);
  }
};

// Equatorial radius (km) and flattening of the bodies, by BodyId.
struct Shape {
  std::int16_t body;
  const char* name;
  double radius;
  double flattening;
};
constexpr Shape kShapes[] = {
    {1, "Mercury", 2439.0, 0.0},        {2, "Venus", 6051.0, 0.0},          {4, "Mars", 3393.4, 0.0051865},
    {5, "Jupiter", 71398.0, 0.0648088}, {6, "Saturn", 60000.0, 0.1076209},  {7, "Uranus", 25400.0, 0.03},
    {8, "Neptune", 24300.0, 0.0259},    {9, "Pluto", 1500.0, 0.0},          {10, "Moon", 1738.0, 0.0},
};

// The planetocentric latitude (radians) of a planetographic one (degrees).
double Planetocentric(double planetographic, double f) {
  return std::atan((1.0 - f) * (1.0 - f) * std::tan(planetographic * kDegree));
}

double DistanceKm(const PhysicalEphemeris& p) { return p.lightTime * 60.0 * kLightKmPerSecond; }

// An angle difference brought into -180..180 degrees.
double Wrapped(double degrees) { return std::remainder(degrees, 360.0); }

// ---------------------------------------------------------------------------------------------
// Geometry on constructed vectors.

TEST(PhysicalEphemerisGeometry, SkyPlaneBasisIsARightHandedEastNorthFrame) {
  const Vector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {-0.6, 0.0, 0.8}, {0.3, -0.5, -0.812403840463596}};
  for (const Vector3& u : directions) {
    SkyPlane basis;
    SkyPlaneBasis(u, basis);
    EXPECT_NEAR(ephemeris::Length(basis.east), 1.0, 1e-15);
    EXPECT_NEAR(ephemeris::Length(basis.north), 1.0, 1e-15);
    EXPECT_NEAR(ephemeris::Dot(basis.east, basis.north), 0.0, 1e-15);
    EXPECT_NEAR(ephemeris::Dot(basis.east, u), 0.0, 1e-15);
    EXPECT_NEAR(ephemeris::Dot(basis.north, u), 0.0, 1e-15);
    EXPECT_NEAR(basis.east[2], 0.0, 1e-15);  // east lies along the equator
    EXPECT_GT(basis.north[2], 0.0);           // north leans to the celestial pole
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(basis.towards[i], -u[i]);
    // East goes with increasing right ascension of the point seen.
    EXPECT_GT(u[0] * basis.east[1] - u[1] * basis.east[0], 0.0);
  }
}

TEST(PhysicalEphemerisGeometry, ProjectOnSkyGivesPositionAngleAndSignedDistance) {
  // Body in the direction (1, 0, 0): east is +y, north +z, the Earth at -x.
  SkyPlane basis;
  SkyPlaneBasis({1, 0, 0}, basis);
  const double delta = 1.0e6;
  struct Case {
    Vector3 v;
    double positionAngle;
    double distance;  // arcseconds
  };
  const Case cases[] = {
      {{-1000, 0, 1000}, 0.0, 1000.0 / 999000.0 * kArcsecondsPerRadian},     // north, near side
      {{0, 1000, 0}, 90.0, 1000.0 / delta * kArcsecondsPerRadian},           // east
      {{0, 0, -1000}, 180.0, 1000.0 / delta * kArcsecondsPerRadian},         // south
      {{0, -1000, 0}, 270.0, 1000.0 / delta * kArcsecondsPerRadian},         // west
      {{0, -1000, -1000}, 225.0, std::sqrt(2.0) * 1000.0 / delta * kArcsecondsPerRadian},
      {{1000, 0, 1000}, 0.0, -1000.0 / 1001000.0 * kArcsecondsPerRadian},    // north, far side
      {{500, 0, -1000}, 180.0, -1000.0 / 1000500.0 * kArcsecondsPerRadian},  // south, far side
      {{-1000, 0, 0}, 0.0, 0.0},                         // the centre of the disc (sub-solar at phase 0)
      {{-1000, 0, 5e-11 * 999000.0}, 0.0, 0.0},          // within 1e-10 radian of the centre
      {{-1000, 0, -5e-11 * 999000.0}, 0.0, 0.0},         // the same on the south side
  };
  for (const Case& c : cases) {
    double positionAngle = -1.0, distance = -1.0;
    ProjectOnSky(delta, c.v, basis, positionAngle, distance);
    EXPECT_NEAR(positionAngle, c.positionAngle, kAngleTolerance) << c.v[0] << " " << c.v[1] << " " << c.v[2];
    EXPECT_NEAR(distance, c.distance, 1e-12) << c.v[0] << " " << c.v[1] << " " << c.v[2];
  }
  // Just beyond the guard the point has a direction again.
  double positionAngle = 0.0, distance = 0.0;
  ProjectOnSky(delta, {-1000, 0, -2e-10 * 999000.0}, basis, positionAngle, distance);
  EXPECT_NEAR(positionAngle, 180.0, kAngleTolerance);
  EXPECT_NEAR(distance, 2e-10 * kArcsecondsPerRadian, 1e-12);
  // A point at or behind the observer has no projection.
  ProjectOnSky(1000.0, {-1000, 0, 10}, basis, positionAngle, distance);
  EXPECT_EQ(positionAngle, 0.0);
  EXPECT_EQ(distance, 0.0);
}

TEST(PhysicalEphemerisGeometry, SubPointCoordinates) {
  const Vector3 m{1, 0, 0};
  const Vector3 p{0, 0, 1};
  const double s = std::sqrt(0.5);
  struct Case {
    Vector3 d;
    double f;
    double longitude;
    double latitude;
  };
  const Case cases[] = {
      {{1, 0, 0}, 0.0, 0.0, 0.0},  // on the prime meridian, on the equator
      {{0, 1, 0}, 0.0, 90.0, 0.0},  // a quarter turn east
      {{0, -1, 0}, 0.1, -90.0, 0.0},
      {{-1, 0, 0}, 0.0, 180.0, 0.0},
      {{s, 0, s}, 0.0, 0.0, 45.0},  // unflattened: planetographic = planetocentric
      {{2, 0, 2}, 0.0, 0.0, 45.0},  // the direction need not be a unit vector
      {{s, 0, -s}, 0.0, 0.0, -45.0},
      // Flattened: tan(planetographic) = tan(planetocentric) / (1 - f)^2.
      {{s, 0, s}, 0.1, 0.0, std::atan(1.0 / 0.81) / kDegree},
      {{0, s, -s}, 0.1076209, 90.0, -std::atan(1.0 / std::pow(1.0 - 0.1076209, 2)) / kDegree},
      {{0, 0, 1}, 0.05, 0.0, 90.0},  // the pole
  };
  for (const Case& c : cases) {
    double longitude = 1e9, latitude = 1e9;
    SubPointCoordinates(m, p, c.d, c.f, longitude, latitude);
    EXPECT_NEAR(longitude, c.longitude, kAngleTolerance) << c.d[0] << " " << c.d[1] << " " << c.d[2];
    EXPECT_NEAR(latitude, c.latitude, kAngleTolerance) << c.d[0] << " " << c.d[1] << " " << c.d[2];
  }
  // An unflattened body gives the latitude asin of the pole component itself, whatever the direction.
  const Vector3 d{0.3, -0.4, 0.5};
  double longitude = 0.0, latitude = 0.0;
  SubPointCoordinates(m, p, d, 0.0, longitude, latitude);
  EXPECT_NEAR(latitude, std::asin(0.5 / ephemeris::Length(d)) / kDegree, kAngleTolerance);
  EXPECT_NEAR(longitude, std::atan2(-0.4, 0.3) / kDegree, kAngleTolerance);
}

TEST(PhysicalEphemerisGeometry, LongitudesAreWestwardForDirectRotatorsOnly) {
  struct Case {
    double east;
    std::int16_t sense;
    double counted;
  };
  const Case cases[] = {
      {0.0, 1, 360.0},  // the prime meridian of a direct rotator is 360, not 0
      {0.0, -1, 0.0},   {90.0, 1, 270.0},   {90.0, -1, 90.0},  {-10.0, 1, 10.0},
      {-10.0, -1, 350.0}, {-180.0, 1, 180.0}, {179.5, -1, 179.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CountedLongitude(c.east, c.sense), c.counted) << c.east << " " << c.sense;

  // A sub-point on the prime meridian of a direct rotator, end to end.
  double longitude = 1.0, latitude = 1.0;
  SubPointCoordinates({0, 1, 0}, {0, 0, 1}, {0, 1, 0}, 0.0, longitude, latitude);
  EXPECT_EQ(CountedLongitude(longitude, 1), 360.0);
}

TEST(PhysicalEphemerisMagnitude, MoonIsNotComputed) {
  double magnitude = 0.0, surfaceBrightness = 0.0;
  VisualMagnitude(ephemeris::kMoon, 1.0, 0.0026, 40.0, 900.0, 900.0, 0.88, 3.0, magnitude, surfaceBrightness);
  EXPECT_EQ(magnitude, 100000000.0);
  EXPECT_EQ(surfaceBrightness, 100000000.0);
}

TEST(PhysicalEphemerisMagnitude, SaturnsRingsBrightenTheMagnitudeOnly) {
  // The same disc seen edge-on to the rings and from 27 degrees (planetographic) above them.
  double edgeOn = 0.0, edgeOnBrightness = 0.0, open = 0.0, openBrightness = 0.0;
  VisualMagnitude(ephemeris::kSaturn, 9.5, 8.6, 3.0, 9.0, 8.2, 0.9993, 0.0, edgeOn, edgeOnBrightness);
  VisualMagnitude(ephemeris::kSaturn, 9.5, 8.6, 3.0, 9.0, 8.2, 0.9993, -27.0, open, openBrightness);
  EXPECT_EQ(edgeOnBrightness, openBrightness);
  EXPECT_NEAR(edgeOn, edgeOnBrightness - 2.5 * std::log10(3.14159265358979 * 9.0 * 8.2 * 0.9993), 1e-9);
  const double beta = std::fabs(Planetocentric(-27.0, 0.1076209));
  EXPECT_NEAR(open - edgeOn, (1.25 * std::sin(beta) - 2.6) * std::sin(beta), 1e-9);
  EXPECT_LT(open - edgeOn, -0.7);
}

// ---------------------------------------------------------------------------------------------
// The computed ephemeris.

TEST(PhysicalEphemerisComputation, LightTimeAndDiameterAgreeWithThePlaceComputation) {
  for (const Shape& shape : kShapes) {
    for (double jd : {kJan1, 2448440.5, 2448600.25}) {
      Fixture fixture;
      const PhysicalEphemeris p = fixture.At(jd, shape.body);
      ASSERT_EQ(p.status, 0);
      // The geometric distance of the apparent place; the light time is that distance over c.
      double ra = 0, dec = 0, distance = 0, parallax = 0, semidiameter = 0, magnitude = 0;
      ASSERT_EQ(fixture.places.ComputePlace(jd, 1, shape.body, ra, dec, distance, parallax, semidiameter, magnitude,
                                            ephemeris::Accuracy::kFull),
                0);
      EXPECT_NEAR(p.lightTime, distance * 149597870.0 / kLightKmPerSecond / 60.0, 3e-4 * p.lightTime) << shape.name;
      EXPECT_NEAR(p.equatorialDiameter, 2.0 * semidiameter, 5e-4 * p.equatorialDiameter) << shape.name;
      // The diameter is that of the radius seen from the light-time distance.
      EXPECT_NEAR(p.equatorialDiameter, 2.0 * std::asin(shape.radius / DistanceKm(p)) * kArcsecondsPerRadian,
                  1e-9 * p.equatorialDiameter)
          << shape.name;
    }
  }
}

TEST(PhysicalEphemerisComputation, ShapeOfTheDiscAndPolarDiameter) {
  Fixture fixture;
  for (const Shape& shape : kShapes) {
    for (double jd = kJan1; jd < 2448622.5; jd += 73.0) {
      const PhysicalEphemeris p = fixture.At(jd, shape.body);
      ASSERT_EQ(p.status, 0);
      if (shape.flattening == 0.0) {
        EXPECT_EQ(p.polarDiameter, p.equatorialDiameter) << shape.name;
      } else {
        // The polar diameter as the flattened disc is seen from the sub-Earth latitude.
        const double latitude = Planetocentric(p.subEarthLatitude, shape.flattening);
        const double expected =
            p.equatorialDiameter * (1.0 - shape.flattening * std::cos(latitude) * std::cos(latitude));
        EXPECT_NEAR(p.polarDiameter, expected, 1e-9 * expected) << shape.name;
        EXPECT_LT(p.polarDiameter, p.equatorialDiameter) << shape.name;
      }
    }
  }
}

// The pole and the sub-solar point projected on the sky, from the tabulated latitudes and the
// phase angle alone: the projected radius over the distance along the line of sight, with the
// sign of the hemisphere the point lies on.
TEST(PhysicalEphemerisComputation, PoleAndSubSolarPointOnTheSky) {
  Fixture fixture;
  int poleOnFarSide = 0, poleOnNearSide = 0, subSolarOnFarSide = 0;
  for (const Shape& shape : kShapes) {
    for (double jd = kJan1; jd < 2448622.5; jd += 29.0) {
      const PhysicalEphemeris p = fixture.At(jd, shape.body);
      ASSERT_EQ(p.status, 0);
      const double f = shape.flattening;
      const double delta = DistanceKm(p);

      const double earthLatitude = Planetocentric(p.subEarthLatitude, f);
      const double polarRadius = (1.0 - f) * shape.radius;
      const double pole = polarRadius * std::cos(earthLatitude) / (delta - polarRadius * std::sin(earthLatitude)) *
                          kArcsecondsPerRadian;
      EXPECT_NEAR(p.northPoleDistance, earthLatitude < 0.0 ? -pole : pole, 1e-8 * pole + 1e-12) << shape.name << jd;
      (p.northPoleDistance < 0.0 ? poleOnFarSide : poleOnNearSide) += 1;

      const double sunLatitude = Planetocentric(p.subSolarLatitude, f);
      const double radius = shape.radius * (1.0 - f * std::sin(sunLatitude) * std::sin(sunLatitude));
      const double i = p.phaseAngle * kDegree;
      const double subSolar = radius * std::sin(i) / (delta - radius * std::cos(i)) * kArcsecondsPerRadian;
      EXPECT_NEAR(p.subSolarDistance, i > 90.0 * kDegree ? -subSolar : subSolar, 1e-7 * subSolar + 1e-9)
          << shape.name << jd;
      if (p.phaseAngle > 90.0) {
        EXPECT_LT(p.subSolarDistance, 0.0) << shape.name << jd;
        ++subSolarOnFarSide;
      }
    }
  }
  // Both hemispheres occur in the year (Uranus and Neptune show their south poles).
  EXPECT_GT(poleOnFarSide, 0);
  EXPECT_GT(poleOnNearSide, 0);
  EXPECT_GT(subSolarOnFarSide, 0);  // the Moon's crescents, Mercury and Venus near inferior conjunction
}

TEST(PhysicalEphemerisComputation, IlluminationOfVenus) {
  Fixture fixture;
  double smallest = 2.0, smallestDate = 0.0;
  for (double jd = kJan1; jd < 2448622.5; jd += 5.0) {
    const PhysicalEphemeris p = fixture.At(jd, ephemeris::kVenus);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.illuminatedFraction, (1.0 + std::cos(p.phaseAngle * kDegree)) / 2.0, 1e-9);
    // An unflattened disc: the whole unlit part of the diameter is the defect.
    EXPECT_NEAR(p.defect, p.equatorialDiameter * (1.0 - p.illuminatedFraction), 1e-9 * p.equatorialDiameter);
    if (p.illuminatedFraction < smallest) smallest = p.illuminatedFraction, smallestDate = jd;

    // The phase angle from the triangle Sun, Earth, Venus of the apparent places.
    double raS = 0, decS = 0, earthSun = 0, raV = 0, decV = 0, earthVenus = 0, unused = 0;
    ASSERT_EQ(fixture.places.ComputePlace(jd, 1, ephemeris::kSun, raS, decS, earthSun, unused, unused, unused,
                                          ephemeris::Accuracy::kFull),
              0);
    ASSERT_EQ(fixture.places.ComputePlace(jd, 1, ephemeris::kVenus, raV, decV, earthVenus, unused, unused, unused,
                                          ephemeris::Accuracy::kFull),
              0);
    const double cosElongation = std::sin(decS * kDegree) * std::sin(decV * kDegree) +
                                 std::cos(decS * kDegree) * std::cos(decV * kDegree) * std::cos((raS - raV) * 15 * kDegree);
    const double sunVenus2 =
        earthSun * earthSun + earthVenus * earthVenus - 2.0 * earthSun * earthVenus * cosElongation;
    const double cosPhase = (sunVenus2 + earthVenus * earthVenus - earthSun * earthSun) /
                            (2.0 * std::sqrt(sunVenus2) * earthVenus);
    EXPECT_NEAR(p.phaseAngle, std::acos(cosPhase) / kDegree, 0.05) << jd;
  }
  // The thinnest crescent comes at the inferior conjunction of 1991 August 22 (JD 2448490.5).
  EXPECT_LT(smallest, 0.02);
  EXPECT_NEAR(smallestDate, 2448490.5, 5.0);
}

TEST(PhysicalEphemerisComputation, FullDiscNearConjunctionWithTheSun) {
  // Uranus passes behind the Sun at the start of 1991: phase angle a few hundredths of a degree.
  Fixture fixture;
  const PhysicalEphemeris p = fixture.At(kJan1, ephemeris::kUranus);
  ASSERT_EQ(p.status, 0);
  EXPECT_LT(p.phaseAngle, 0.05);
  EXPECT_GT(p.illuminatedFraction, 0.9999999);
  EXPECT_LT(p.defect, 1e-6);
  EXPECT_LT(std::fabs(p.subSolarDistance), 0.002);
}

TEST(PhysicalEphemerisComputation, LongitudesIncreaseWithTheRotation) {
  // Over a short time the sub-Earth longitude grows by about the rotation of the prime meridian
  // for every body: westward counting for direct rotators, eastward for Venus, Uranus and Pluto.
  struct Case {
    std::int16_t body;
    double days;
    double rotation;  // |dW/dt| x days, degrees
  };
  const Case cases[] = {
      {ephemeris::kMercury, 1.0, 6.1385025},    {ephemeris::kVenus, 1.0, 1.4814205},
      {ephemeris::kMars, 0.01, 3.50891983},     {ephemeris::kJupiter, 0.01, 8.70536},
      {ephemeris::kSaturn, 0.01, 8.107939},     {ephemeris::kUranus, 0.01, 5.54913},
      {ephemeris::kNeptune, 0.01, 4.6875},      {ephemeris::kPluto, 0.1, 5.6364},
  };
  Fixture fixture;
  for (const Case& c : cases) {
    for (double jd : {kJan1 + 10.0, 2448440.5}) {
      const PhysicalEphemeris before = fixture.At(jd, c.body);
      const PhysicalEphemeris after = fixture.At(jd + c.days, c.body);
      const double change = Wrapped(after.subEarthLongitude - before.subEarthLongitude);
      EXPECT_GT(change, 0.5 * c.rotation) << c.body << " " << jd;
      EXPECT_LT(change, 2.0 * c.rotation) << c.body << " " << jd;
      EXPECT_GE(after.subEarthLongitude, 0.0);
      EXPECT_LE(after.subEarthLongitude, 360.0);
      EXPECT_GE(after.subSolarLongitude, 0.0);
      EXPECT_LE(after.subSolarLongitude, 360.0);
    }
  }
}

TEST(PhysicalEphemerisComputation, JupiterDiameterAndMarsMagnitudeIn1991) {
  Fixture fixture;
  double largest = 0.0, largestDate = 0.0;
  for (double jd = kJan1; jd < 2448622.5; jd += 3.0) {
    const PhysicalEphemeris jupiter = fixture.At(jd, ephemeris::kJupiter);
    ASSERT_EQ(jupiter.status, 0);
    EXPECT_GT(jupiter.equatorialDiameter, 30.0) << jd;
    EXPECT_LT(jupiter.equatorialDiameter, 50.0) << jd;
    EXPECT_GT(jupiter.surfaceBrightness, 5.0);
    EXPECT_LT(jupiter.surfaceBrightness, 6.0);
    if (jupiter.equatorialDiameter > largest) largest = jupiter.equatorialDiameter, largestDate = jd;

    // Mars fades from about -1 after its opposition of November 1990 to about +1.8 before its
    // conjunction of November 1991.
    const PhysicalEphemeris mars = fixture.At(jd, ephemeris::kMars);
    EXPECT_GT(mars.magnitude, -1.5) << jd;
    EXPECT_LT(mars.magnitude, 2.0) << jd;
    EXPECT_GT(mars.surfaceBrightness, 3.5);
    EXPECT_LT(mars.surfaceBrightness, 5.0);
  }
  // Jupiter's opposition: 1991 January 28 (JD 2448284.5).
  EXPECT_NEAR(largestDate, 2448284.5, 4.0);
  EXPECT_GT(largest, 45.0);
  EXPECT_LT(fixture.At(kJan1, ephemeris::kMars).magnitude, fixture.At(2448440.5, ephemeris::kMars).magnitude);
}

TEST(PhysicalEphemerisComputation, SaturnRingTiltAndMagnitude) {
  Fixture fixture;
  for (double jd = kJan1; jd < 2448622.5; jd += 15.0) {
    const PhysicalEphemeris p = fixture.At(jd, ephemeris::kSaturn);
    ASSERT_EQ(p.status, 0);
    // The Earth's planetocentric latitude above the rings, the ring tilt, closing towards the
    // edge-on passage of 1995; the planetographic latitude is larger.
    const double tilt = Planetocentric(p.subEarthLatitude, 0.1076209) / kDegree;
    EXPECT_GT(tilt, 18.0) << jd;
    EXPECT_LT(tilt, 23.0) << jd;
    EXPECT_GT(p.subEarthLatitude, tilt);
    // The magnitude is the disc's, from the surface brightness, plus the ring term.
    const double a = p.equatorialDiameter / 2.0, b = p.polarDiameter / 2.0;
    const double disc = p.surfaceBrightness - 2.5 * std::log10(3.14159265358979 * a * b * p.illuminatedFraction);
    const double beta = tilt * kDegree;
    EXPECT_NEAR(p.magnitude - disc, (1.25 * std::sin(beta) - 2.6) * std::sin(beta), 1e-8) << jd;
    EXPECT_GT(p.magnitude, 0.0);
    EXPECT_LT(p.magnitude, 0.8);
    EXPECT_GT(p.surfaceBrightness, 6.5);
    EXPECT_LT(p.surfaceBrightness, 7.5);
  }
}

TEST(PhysicalEphemerisComputation, TheMoonLibratesAndHasNoMagnitude) {
  Fixture fixture;
  double lowLongitude = 0, highLongitude = 0, lowLatitude = 0, highLatitude = 0;
  for (double jd = kJan1; jd < kJan1 + 60.0; jd += 0.5) {
    const PhysicalEphemeris p = fixture.At(jd, ephemeris::kMoon);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.magnitude, 100000000.0);
    EXPECT_EQ(p.surfaceBrightness, 100000000.0);
    EXPECT_EQ(p.polarDiameter, p.equatorialDiameter);
    EXPECT_GT(p.equatorialDiameter, 1750.0);  // 29.4' at apogee
    EXPECT_LT(p.equatorialDiameter, 2020.0);  // 33.5' at perigee
    // The sub-Earth point stays within the optical librations of the mean centre of the disc.
    const double longitude = Wrapped(p.subEarthLongitude);
    EXPECT_LT(std::fabs(longitude), 8.5) << jd;
    EXPECT_LT(std::fabs(p.subEarthLatitude), 7.5) << jd;
    lowLongitude = std::fmin(lowLongitude, longitude), highLongitude = std::fmax(highLongitude, longitude);
    lowLatitude = std::fmin(lowLatitude, p.subEarthLatitude), highLatitude = std::fmax(highLatitude, p.subEarthLatitude);
  }
  EXPECT_LT(lowLongitude, -4.0);
  EXPECT_GT(highLongitude, 4.0);
  EXPECT_LT(lowLatitude, -5.0);
  EXPECT_GT(highLatitude, 5.0);
}

TEST(PhysicalEphemerisComputation, DatesOutsideTheSpan) {
  struct Case {
    double jd;
    std::int16_t body;
    std::int16_t status;
    const char* message;
  };
  const Case cases[] = {
      {2448240.4, ephemeris::kJupiter, 1, " Julian Date before first allowed date."},
      {2448640.6, ephemeris::kMoon, 2, " Julian Date after last allowed date."},
      // Inside the span, but Saturn's light (75 to 90 minutes) left it before the first date.
      {2448240.5 + 0.01, ephemeris::kSaturn, 1, " Julian Date before first allowed date."},
  };
  for (const Case& c : cases) {
    Fixture fixture;
    EXPECT_EQ(fixture.At(c.jd, c.body).status, c.status) << c.jd;
    // Once for the Earth, once for the body.
    EXPECT_EQ(fixture.sink.messages, (std::vector<std::string>{c.message, c.message})) << c.jd;
  }
  Fixture fixture;
  EXPECT_EQ(fixture.At(2448240.5 + 0.1, ephemeris::kSaturn).status, 0);
  EXPECT_EQ(fixture.At(2448640.5, ephemeris::kMoon).status, 0);
  EXPECT_TRUE(fixture.sink.messages.empty());
}

}  // namespace
}  // namespace deskeph::reports
