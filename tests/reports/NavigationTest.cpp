#include <gtest/gtest.h>

#include <cmath>

#include "reports/NavigationReport.h"
#include "reports/RiseSetComputation.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {
namespace {

constexpr double kDeg = 0.017453292519943295;

// Altitude and azimuth from the unit vector of the object in the observer's east-north-up frame,
// built by rotating the equatorial vector: an independent route to the same two angles.
void HorizonByVectors(double t, double dec, double latitude, double& altitude, double& azimuth) {
  // Equatorial frame of the meridian: x towards the meridian on the equator, y towards the west
  // point, z the celestial pole; the hour angle t turns the object westward.
  const double x = std::cos(dec * kDeg) * std::cos(t * kDeg);
  const double y = std::cos(dec * kDeg) * std::sin(t * kDeg);
  const double z = std::sin(dec * kDeg);
  const double phi = latitude * kDeg;
  const double up = x * std::cos(phi) + z * std::sin(phi);
  const double north = z * std::cos(phi) - x * std::sin(phi);
  const double east = -y;
  altitude = std::asin(up) / kDeg;
  azimuth = std::atan2(east, north) / kDeg;
  if (azimuth < 0.0) azimuth += 360.0;
}

TEST(NavigationGreenwichHourAngle, IsFifteenTimesTheHourDifferenceInOneCircle) {
  struct Case {
    double gst, ra, gha;
  } cases[] = {
      {10.0, 4.0, 90.0},
      {1.0, 5.0, 300.0},   // negative difference: one circle added
      {6.5, 6.5, 0.0},
      {23.9, 0.1, 357.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(GreenwichHourAngle(c.gst, c.ra), c.gha, 1e-9) << c.gst << " " << c.ra;
  // A difference so small that adding a circle rounds to 360 exactly must come back as 0.
  const double tiny = GreenwichHourAngle(0.0, 1e-17);
  EXPECT_GE(tiny, 0.0);
  EXPECT_LT(tiny, 360.0);
}

TEST(NavigationAltitudeAndAzimuth, AgreesWithTheHorizonVector) {
  struct Case {
    double t, dec, latitude;
  } cases[] = {
      {10.0, 20.0, 40.0},  {-75.0, -5.0, 40.0}, {200.0, 60.0, 52.5}, {330.0, -40.0, -33.9},
      {95.0, 0.0, 0.0},    {-170.0, 80.0, 10.0}, {45.0, -70.0, -60.0}, {710.0, 12.0, 25.0},
  };
  for (const Case& c : cases) {
    double hc = 0, zn = 0, altitude = 0, azimuth = 0;
    AltitudeAndAzimuth(c.t, c.dec, c.latitude, hc, zn);
    HorizonByVectors(c.t, c.dec, c.latitude, altitude, azimuth);
    EXPECT_NEAR(hc, altitude, 1e-9) << c.t << " " << c.dec << " " << c.latitude;
    EXPECT_NEAR(zn, azimuth, 1e-9) << c.t << " " << c.dec << " " << c.latitude;
    EXPECT_GE(zn, 0.0);
    EXPECT_LT(zn, 360.0);
  }
}

TEST(NavigationAltitudeAndAzimuth, MeridianPassagesAndThePoles) {
  double hc = 0, zn = 0;
  // South of the zenith on the meridian: Zn 180, whether t is 0 or a whole circle.
  for (double t : {0.0, 360.0, -360.0}) {
    AltitudeAndAzimuth(t, 10.0, 40.0, hc, zn);
    EXPECT_NEAR(hc, 60.0, 1e-9);
    EXPECT_EQ(shell::EditReal(zn, 5, 1, false), "180.0") << t;
  }
  // North of the zenith: Zn 0; below the pole (t 180): also north.
  AltitudeAndAzimuth(0.0, 60.0, 40.0, hc, zn);
  EXPECT_NEAR(hc, 70.0, 1e-9);
  EXPECT_EQ(shell::EditReal(zn, 5, 1, false), "   .0");
  AltitudeAndAzimuth(180.0, 60.0, 40.0, hc, zn);
  EXPECT_NEAR(hc, 10.0, 1e-9);
  EXPECT_NEAR(std::fmod(zn + 180.0, 360.0), 180.0, 1e-9);
  // East of the meridian (t negative) the azimuth is below 180, west of it above.
  AltitudeAndAzimuth(-30.0, 0.0, 40.0, hc, zn);
  EXPECT_GT(zn, 90.0);
  EXPECT_LT(zn, 180.0);
  AltitudeAndAzimuth(30.0, 0.0, 40.0, hc, zn);
  EXPECT_GT(zn, 180.0);
  EXPECT_LT(zn, 270.0);
  // At the north pole the altitude is the declination at every hour angle.
  for (double t : {0.0, 77.0, 181.0}) {
    AltitudeAndAzimuth(t, 23.4, 90.0, hc, zn);
    EXPECT_NEAR(hc, 23.4, 1e-9);
  }
}

TEST(NavigationAltitudeAndAzimuth, ZenithAndNadirDoNotFail) {
  // Find latitudes where the cosine of the zenith distance rounds past 1 (or below -1).
  int zenithCases = 0, nadirCases = 0;
  for (int k = 1; k < 2000; ++k) {
    const double latitude = -89.0 + k * 0.089;
    const double s = std::sin(latitude * kDeg), c = std::cos(latitude * kDeg);
    double hc = 0, zn = 0;
    if (s * s + c * c * std::cos(0.0) > 1.0) {
      ++zenithCases;
      AltitudeAndAzimuth(0.0, latitude, latitude, hc, zn);
      EXPECT_EQ(hc, 90.0) << latitude;
      EXPECT_FALSE(std::isnan(zn));
    }
    if (s * -s + c * c * std::cos(180.0 * kDeg) < -1.0) {
      ++nadirCases;
      AltitudeAndAzimuth(180.0, -latitude, latitude, hc, zn);
      EXPECT_EQ(hc, -90.0) << latitude;
    }
  }
  EXPECT_GT(zenithCases, 0);
  EXPECT_GT(nadirCases, 0);
}

TEST(NavigationAltitudeCorrections, StarsSunAndMoon) {
  // A star: refraction only.
  const AltitudeCorrections star = ComputeAltitudeCorrections(30.0, 0.0, 0.0, false, false);
  EXPECT_EQ(star.pa, 0.0);
  EXPECT_EQ(star.sd, 0.0);
  EXPECT_EQ(star.sum, star.refr);
  EXPECT_NEAR(star.refr, -60.0 * Refraction(30.0), 1e-12);
  EXPECT_LT(star.refr, -1.5);
  EXPECT_GT(star.refr, -1.8);  // about 1.7' at 30 degrees

  // The Sun in January: 8.94" of parallax and 976" of radius; the 1.55" addition makes SD
  // 16.29'. The refraction is that of the lower limb.
  const AltitudeCorrections sun = ComputeAltitudeCorrections(10.0, 8.94, 976.0, true, false);
  EXPECT_NEAR(sun.sd, (976.0 + 1.55) / 60.0, 1e-12);
  EXPECT_NEAR(sun.pa, 8.94 / 60.0 * std::cos(10.0 * kDeg), 1e-5);  // about HP cos Hc
  EXPECT_NEAR(sun.refr, -60.0 * Refraction(10.0 - sun.sd / 60.0 - sun.pa / 60.0), 1e-12);
  EXPECT_LT(sun.refr, star.refr);  // lower and so more refracted than a star at 30
  EXPECT_NEAR(sun.sum, sun.refr + sun.sd + sun.pa, 1e-12);
  // Only the Sun gets the addition.
  EXPECT_NEAR(ComputeAltitudeCorrections(10.0, 8.94, 976.0, false, false).sd, 976.0 / 60.0, 1e-12);

  // The Moon: the augmentation grows with altitude, nothing at the horizon, 1/60.27 at the zenith.
  EXPECT_NEAR(ComputeAltitudeCorrections(0.0, 3600.0, 900.0, false, true).sd, 15.0, 1e-12);
  EXPECT_NEAR(ComputeAltitudeCorrections(90.0, 3600.0, 900.0, false, true).sd, 15.0 * (1.0 + 1.0 / 60.27), 1e-12);
  // Parallax in altitude of a 60' horizontal parallax: at the horizon cos(HP), zero overhead.
  EXPECT_NEAR(ComputeAltitudeCorrections(0.0, 3600.0, 900.0, false, true).pa, 60.0 * std::cos(3600.0 / 206264.8),
              1e-9);
  EXPECT_NEAR(ComputeAltitudeCorrections(90.0, 3600.0, 900.0, false, true).pa, 0.0, 1e-9);
  const AltitudeCorrections moon = ComputeAltitudeCorrections(45.0, 3600.0, 900.0, false, true);
  EXPECT_GT(moon.pa, 42.0);  // roughly HP cos 45
  EXPECT_LT(moon.pa, 43.0);
  EXPECT_NEAR(moon.sum, moon.refr + moon.sd + moon.pa, 1e-12);
}

TEST(NavigationAltitudeCorrections, NoRefractionNearTheZenith) {
  // The lower limb of the Sun at 88 degrees is still above 87: no refraction, Sum = SD + PA.
  const AltitudeCorrections sun = ComputeAltitudeCorrections(88.0, 8.8, 945.0, true, false);
  EXPECT_EQ(sun.refr, 0.0);
  EXPECT_EQ(shell::EditReal(sun.refr, 7, 1, false), "     .0");
  EXPECT_NEAR(sun.sum, sun.sd + sun.pa, 1e-12);
  // A limb that dips below 87 is refracted.
  EXPECT_LT(ComputeAltitudeCorrections(87.2, 8.8, 945.0, true, false).refr, 0.0);
}

}  // namespace
}  // namespace deskeph::reports
