#include "reports/DailyConfigurationReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace deskeph::reports {
namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kObliquity = 0.40909280420293637;

TEST(MoonPhaseText, DecidedOnTheLongitudeDifferenceLaterRulesOverriding) {
  // Negative differences are east of the Sun (waxing), positive west (waning).
  const struct {
    double difference;
    const char* text;
  } cases[] = {
      {-90.0, "(FIRST QTR)"}, {-92.0, "(FIRST QTR)"}, {-87.0, "(FIRST QTR)"}, {-95.0, " (GIBBOUS) "},
      {-86.9, " (CRESCENT)"}, {90.0, " (LAST QTR)"},  {93.0, " (LAST QTR)"},  {93.1, " (GIBBOUS) "},
      {2.0, "   (NEW)   "},   {-2.0, "   (NEW)   "},  {3.0, "   (NEW)   "},   {3.1, " (CRESCENT)"},
      {178.0, "   (FULL)  "}, {-177.0, "   (FULL)  "}, {176.9, " (GIBBOUS) "}, {0.0, "   (NEW)   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MoonPhaseText(c.difference), c.text) << c.difference;
    EXPECT_EQ(MoonPhaseText(c.difference).size(), 11u);
  }
}

// A place `east` degrees of right ascension and `north` degrees of declination from the Sun.
SunRelativePlace Offset(double sunRaDeg, double sunDecDeg, double east, double north) {
  return PlaceRelativeToSun(sunRaDeg * kDeg, sunDecDeg * kDeg, (sunRaDeg + east) * kDeg, (sunDecDeg + north) * kDeg);
}

TEST(PlaceRelativeToSun, NorthOrSouthOnlyCloseToTheSunAndMostlyInDeclination) {
  const struct {
    double east, north;
    const char* direction;
  } cases[] = {
      {1.0, 5.0, "N "},    // 5.1 degrees away, mostly north
      {1.0, 12.0, "E "},   // the same direction 12 degrees away
      {-1.0, -5.0, "S "},  // mostly south, a little west
      {-1.0, -12.0, "W "},
      {5.0, 1.0, "E "},  // close, but mostly in right ascension
      {-5.0, 1.0, "W "},
      {0.0, 3.0, "N "},  // straight north: da is 0, not negative
  };
  for (const double sunDec : {0.0, -23.0, 20.0}) {
    for (const auto& c : cases) {
      EXPECT_EQ(Offset(100.0, sunDec, c.east, c.north).direction, c.direction)
          << c.east << " " << c.north << " sun dec " << sunDec;
    }
  }
  // The comparison uses the right ascension difference shrunk by cos dec of the Sun: at dec 60
  // an offset of 3 degrees of ra is 1.5 degrees on the sky, less than 2 of declination.
  EXPECT_EQ(Offset(100.0, 60.0, 3.0, 2.0).direction, "N ");
  EXPECT_EQ(Offset(100.0, 0.0, 3.0, 2.0).direction, "E ");
}

TEST(PlaceRelativeToSun, ElongationSignedWestPositiveAndHourAngleDifference) {
  // Sun at ra 0, dec 0; a body 90 degrees east on the equator.
  SunRelativePlace east = PlaceRelativeToSun(0.0, 0.0, 90.0 * kDeg, 0.0);
  EXPECT_NEAR(east.elongation, -90.0, 1e-12);
  EXPECT_NEAR(east.haDifference, -6.0, 1e-12);
  SunRelativePlace west = PlaceRelativeToSun(0.0, 0.0, 330.0 * kDeg, 0.0);  // da wraps from -330 to +30
  EXPECT_NEAR(west.elongation, 30.0, 1e-12);
  EXPECT_NEAR(west.haDifference, 2.0, 1e-12);
  EXPECT_EQ(west.direction, "W ");
  // Across 0h the other way: Sun at 23.9 h, body at 0.1 h is 0.2 h east.
  SunRelativePlace across = PlaceRelativeToSun(23.9 * 15.0 * kDeg, 0.0, 0.1 * 15.0 * kDeg, 0.0);
  EXPECT_NEAR(across.haDifference, -0.2, 1e-12);
  EXPECT_NEAR(across.elongation, -3.0, 1e-12);
  // Off the equator the elongation is the great-circle distance, less than the ra difference:
  // Sun and body both at dec 60, 90 degrees apart in ra: cos E = sin^2 60 = 3/4.
  SunRelativePlace high = PlaceRelativeToSun(10.0 * kDeg, 60.0 * kDeg, 100.0 * kDeg, 60.0 * kDeg);
  EXPECT_NEAR(high.elongation, -std::acos(0.75) / kDeg, 1e-10);
  // A body at the Sun's own place: elongation 0, not NaN from a cosine a rounding beyond 1.
  SunRelativePlace same = PlaceRelativeToSun(4.71, -0.40, 4.71, -0.40);
  EXPECT_EQ(same.elongation, 0.0);
}

TEST(PrintedDirection, BlankWhenTheElongationRoundsTo0Or180) {
  const struct {
    double elongation;
    std::int64_t rounded;
    const char* printed;
  } cases[] = {
      {0.49, 0, "  "}, {-0.49, 0, "  "}, {0.5, 1, "W "},     {-0.5, 1, "W "},
      {179.49, 179, "W "}, {179.5, 180, "  "}, {-179.6, 180, "  "}, {-16.4, 16, "W "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundedElongation(c.elongation), c.rounded) << c.elongation;
    EXPECT_EQ(PrintedDirection("W ", RoundedElongation(c.elongation)), c.printed) << c.elongation;
  }
  // A body opposite the Sun: elongation 180 (east, since da comes out as -pi), printed blank.
  SunRelativePlace opposite = PlaceRelativeToSun(0.0, 10.0 * kDeg, 180.0 * kDeg, -10.0 * kDeg);
  EXPECT_NEAR(std::fabs(opposite.elongation), 180.0, 1e-6);
  EXPECT_EQ(PrintedDirection(opposite.direction, RoundedElongation(opposite.elongation)), "  ");
}

// Equatorial ra and dec (radians) of ecliptic longitude and latitude (degrees) on the mean
// ecliptic of the obliquity the report uses.
void EclipticToEquatorial(double longitude, double latitude, double& ra, double& dec) {
  const double l = longitude * kDeg, b = latitude * kDeg;
  const double x = std::cos(b) * std::cos(l);
  const double y = std::cos(b) * std::sin(l) * std::cos(kObliquity) - std::sin(b) * std::sin(kObliquity);
  const double z = std::cos(b) * std::sin(l) * std::sin(kObliquity) + std::sin(b) * std::cos(kObliquity);
  ra = std::atan2(y, x);
  if (ra < 0) ra += 2.0 * 3.141592653589793;
  dec = std::asin(z);
}

TEST(MoonLongitudeDifference, RecoversTheEclipticLongitudeDifferenceFromASunOnTheEcliptic) {
  const struct {
    double sunLongitude, moonAhead, moonLatitude, expected;
  } cases[] = {
      {280.0, 90.0, 5.0, -90.0},    // first quarter: east of the Sun
      {280.0, -90.0, -5.0, 90.0},   // last quarter
      {100.0, 170.0, 2.0, -170.0},  // waxing gibbous, across 0 degrees of longitude
      {10.0, -45.0, 4.5, 45.0},
      {190.0, 2.0, 0.3, -2.0},
  };
  for (const auto& c : cases) {
    double sunRa = 0, sunDec = 0, moonRa = 0, moonDec = 0;
    EclipticToEquatorial(c.sunLongitude, 0.0, sunRa, sunDec);
    EclipticToEquatorial(c.sunLongitude + c.moonAhead, c.moonLatitude, moonRa, moonDec);
    const SunRelativePlace relative = PlaceRelativeToSun(sunRa, sunDec, moonRa, moonDec);
    EXPECT_NEAR(MoonLongitudeDifference(moonRa, moonDec, relative), c.expected, 1e-8) << c.sunLongitude;
  }
}

TEST(OrderByElongation, DecreasingSignedElongationWithTiesInBodyOrder) {
  // Body numbers 1 to 9: Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune.
  const std::array<double, 9> elongation = {0.0, 100.0, 5.0, 5.0, -20.0, 5.0, -20.0, 170.0, -3.0};
  const std::array<std::int16_t, 9> expected = {8, 2, 3, 4, 6, 1, 9, 5, 7};
  EXPECT_EQ(OrderByElongation(elongation), expected);
  // Reversed input needs many passes; all equal stays as listed.
  EXPECT_EQ(OrderByElongation({-8, -7, -6, -5, -4, -3, -2, -1, 0}),
            (std::array<std::int16_t, 9>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(OrderByElongation({1, 1, 1, 1, 1, 1, 1, 1, 1}), (std::array<std::int16_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(OrderByElongation({0, -0.0, 0, 2, 2, -0.0, 1, 1, 0}),
            (std::array<std::int16_t, 9>{4, 5, 7, 8, 1, 2, 3, 6, 9}));
}

}  // namespace
}  // namespace deskeph::reports
