/*
 * Runs the place computation for the Sun, Moon, planets and one star and compares the results with
 * fixed values, then checks its separate steps on small hand-made vectors. The place tests build a
 * new Fixture per case, so the messages in its sink belong to that case alone. Status 0 with
 * outputs filled or zeroed is success; status 1 with one message is a date outside the tables.
 * Outputs are often preset to 5 or 7, so that a zero proves a write and an unchanged value proves
 * there was none. The tests for parallax, deflection and aberration call the free functions
 * directly and need no Fixture.
 */
#include "ephemeris/PlaceComputation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {
namespace {

// Slot 1 of the built-in star list (alpha Andromedae); parallax, radial velocity and magnitude are
// single precision in the catalog, so they arrive widened from float.
const StarPlaceData kSlot1Star{0.1397958333, 29.0904388889, 1.039, -16.33,
                               static_cast<double>(0.024f), static_cast<double>(-12.0f),
                               static_cast<double>(2.06f)};

// A catalog with a single star. Object code -1 reaches slot 1, and -2 asks for slot 2, which is
// empty here.
class OneStarSource final : public StarSource {
 public:
  bool StarInSlot(int slot, StarPlaceData& out) const override {
    // An empty slot returns false and leaves out untouched; the place computation then answers
    // zeros with status 0.
    if (slot != 1) return false;
    out = kSlot1Star;
    return true;
  }
};

// Keeps the messages in order, so that a test can check both their number and their exact text.
class RecordingSink final : public MessageSink {
 public:
  // The view is copied into a string, so the stored text does not depend on the caller's buffer.
  void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// The accuracy of the original program's levels: 1 (and below) full, 2 (and above) reduced.
Accuracy AccuracyOf(std::int16_t level) { return level >= 2 ? Accuracy::kReduced : Accuracy::kFull; }

// The order of the members matters: C++ initialises them as declared, and ephemeris needs sink,
// while places needs ephemeris, rotations and stars. Moving places up would hand it objects not
// yet constructed.
struct Fixture {
  RecordingSink sink;
  Ephemeris ephemeris{sink};
  PrecessionNutation rotations;
  OneStarSource stars;
  PlaceComputation places{ephemeris, rotations, stars};
  explicit Fixture(std::int16_t level) : accuracy(AccuracyOf(level)) {}
  // Not passed to places on construction; the tests hand it to ComputePlace on each call.
  Accuracy accuracy;
};

// Right ascension as printed, "hh mm ss.sss"; declination "+dd mm ss.ss".
std::string RaText(double hours) {
  // Rounding to whole milliseconds comes first and the split afterwards, so a carry runs through
  // all the fields and 59.9996 s never prints as 60.000. Example: 24365471 ms gives 6 h, 406 % 60
  // = 46 min, 24365 % 60 = 5 s and 471, printed "06 46 05.471".
  const long long ms = std::llround(hours * 3600000.0);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld %02lld %02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return text;
}
std::string DecText(double degrees) {
  // Works in hundredths of an arcsecond without the sign, which is taken from degrees itself; -0.5
  // thus prints as "-00 30 00.00", where an integer degree field of 0 would lose it. Example:
  // 594418 gives 1 degree, 99 % 60 = 39, 5944 % 60 = 4 and 18.
  const long long cs = std::llround(std::fabs(degrees) * 360000.0);
  char text[32];
  std::snprintf(text, sizeof text, "%c%02lld %02lld %02lld.%02lld", degrees < 0.0 ? '-' : '+',
                cs / 360000, cs / 6000 % 60, cs / 100 % 60, cs % 100);
  return text;
}

// 1991 July 3 at 0h, far from both ends of the 1991 tables, so light time cannot reach outside
// them.
constexpr double kCheckDate = 2448440.5;  // TDT

// Places are compared as printed text, so agreement is asked to the last printed digit. Mars's
// astrometric 55.0515 s lies halfway between two printed values, and either one passes.
TEST(ComputePlaceTest, CheckValuesAt2448440_5) {
  struct Case {
    const char* what;
    std::int16_t objectCode;
    std::int16_t placeKind;
    const char* ra;
    const char* raAlternative;  // the place sits on a rounding edge
    const char* dec;
    long long distanceE7;  // distance x 1e7 rounded, or -1 when not checked
  };
  // A distance of 10166704 stands for 1.0166704 AU.
  const Case cases[] = {
      {"Sun apparent", kSun, kApparent, "06 46 05.471", nullptr, "+23 01 06.93", 10166704},
      {"Mars apparent", kMars, kApparent, "09 40 27.301", nullptr, "+15 12 09.55", 22772691},
      // DE200 gives 55.0515 s.
      {"Mars astrometric", kMars, kAstrometric, "09 40 55.052", "09 40 55.051", "+15 09 48.38",
       -1},
      {"Moon apparent", kMoon, kApparent, "22 59 39.531", nullptr, "-01 39 04.18", 26369},
      {"star apparent", -1, kApparent, "00 07 57.943", nullptr, "+29 02 35.00", -1},
      {"star astrometric", -1, kAstrometric, "00 08 23.178", nullptr, "+29 05 26.98", -1},
  };
  for (const Case& c : cases) {
    Fixture f(1);
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
    const std::int16_t status = f.places.ComputePlace(kCheckDate, c.placeKind, c.objectCode, ra,
                                                      dec, distance, parallax, semidiameter,
                                                      magnitude, f.accuracy);
    EXPECT_EQ(status, 0) << c.what;
    const std::string raText = RaText(ra);
    EXPECT_TRUE(raText == c.ra || (c.raAlternative != nullptr && raText == c.raAlternative))
        << c.what << ": " << raText;
    EXPECT_EQ(DecText(dec), c.dec) << c.what;
    if (c.distanceE7 >= 0) {
      EXPECT_EQ(std::llround(distance * 1e7), c.distanceE7) << c.what;
    }
    EXPECT_TRUE(f.sink.messages.empty()) << c.what;
  }
}

// Each kind is compared with the one it stands for by exact equality, since both must follow the
// same computation, for a planet and for the star.
TEST(ComputePlaceTest, PlaceKindsBeyondTheKeysFollowTheirSide) {
  // 0 or less is the apparent place, 3 and 4 (and more) the astrometric one.
  struct Case {
    std::int16_t given;
    std::int16_t meaning;
  };
  const Case cases[] = {{0, kApparent}, {-2, kApparent}, {kHeliocentric, kAstrometric},
                        {kBarycentric, kAstrometric}};
  for (const Case& c : cases) {
    for (std::int16_t object : {std::int16_t{kMars}, std::int16_t{-1}}) {
      Fixture f(1);
      double ra[2], dec[2], distance[2], parallax[2], semidiameter[2], magnitude[2];
      f.places.ComputePlace(kCheckDate, c.given, object, ra[0], dec[0], distance[0], parallax[0],
                            semidiameter[0], magnitude[0], f.accuracy);
      f.places.ComputePlace(kCheckDate, c.meaning, object, ra[1], dec[1], distance[1], parallax[1],
                            semidiameter[1], magnitude[1], f.accuracy);
      EXPECT_EQ(ra[0], ra[1]) << c.given << " object " << object;
      EXPECT_EQ(dec[0], dec[1]) << c.given << " object " << object;
    }
  }
}

TEST(ComputePlaceTest, ReducedAccuracyStaysCloseToFull) {
  // Shorter series, four nutation terms, one light-time pass and no deflection: differences of
  // a fraction of an arcsecond (the Moon's shortened series the most), not more.
  for (std::int16_t object : {std::int16_t{kSun}, std::int16_t{kMoon}, std::int16_t{kMars},
                              std::int16_t{kJupiter}, std::int16_t{-1}}) {
    double ra[2], dec[2], distance[2], parallax[2], semidiameter[2], magnitude[2];
    for (int i = 0; i < 2; ++i) {
      // Index 0 holds level 1, full accuracy, and index 1 holds level 2, reduced.
      Fixture f(static_cast<std::int16_t>(i + 1));
      EXPECT_EQ(f.places.ComputePlace(kCheckDate + 0.3, kApparent, object, ra[i], dec[i],
                                      distance[i], parallax[i], semidiameter[i], magnitude[i], f.accuracy),
                0);
    }
    // A difference in right ascension shrinks on the sky by the cosine of the declination: at 60
    // degrees, 2 arcseconds of it are 1 arcsecond of arc. With the factor, the same tolerance of 1
    // arcsecond fits both coordinates.
    const double cosDec = std::cos(dec[0] * 3600.0 / arcsecondsPerRadian);
    EXPECT_NEAR(ra[1] * arcsecondsPerHour * cosDec, ra[0] * arcsecondsPerHour * cosDec, 1.0)
        << object;
    EXPECT_NEAR(dec[1] * 3600.0, dec[0] * 3600.0, 1.0) << object;
  }
}

TEST(ComputePlaceTest, BodyGetsParallaxSemidiameterAndNoMagnitude) {
  for (std::int16_t level : {1, 2}) {
    Fixture f(level);
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0;
    double magnitude = 7.0;
    ASSERT_EQ(f.places.ComputePlace(kCheckDate, kApparent, kMoon, ra, dec, distance, parallax,
                                    semidiameter, magnitude, f.accuracy),
              0);
    double expectedParallax = 0.0, expectedSemidiameter = 0.0;
    // Exact equality holds because the returned distance and the same accuracy go into the same
    // function.
    ParallaxAndSemidiameter(kMoon, distance, AccuracyOf(level), expectedParallax, expectedSemidiameter);
    EXPECT_EQ(parallax, expectedParallax) << level;
    EXPECT_EQ(semidiameter, expectedSemidiameter) << level;
    EXPECT_EQ(magnitude, 0.0) << level;
    // About 57 arcminutes and 15.3 arcminutes at this distance.
    EXPECT_NEAR(parallax, 3335.0, 1.0) << level;
    EXPECT_NEAR(semidiameter, 908.8, 0.5) << level;
  }
}

// The full form is an arcsine, the reduced one the plain ratio. For the Moon at 0.0025 AU the
// ratio is 8.794148 / 0.0025 = 3517.66 arcseconds and the arcsine adds 0.17. For Jupiter at 5 AU
// the two semidiameters differ by about 3e-8 arcseconds, within the tolerance, so both levels
// share one expected value.
TEST(ParallaxAndSemidiameterTest, ExactFormsOnlyCloseToTheEarthAtFullAccuracy) {
  struct Case {
    std::int16_t body;
    double distance;
    std::int16_t level;
    double parallax;
    double semidiameter;
    double tolerance;
  };
  const Case cases[] = {
      {kMoon, 0.0025, 1, 3517.83, 958.542, 0.005},
      {kMoon, 0.0025, 2, 3517.66, 958.538, 0.005},
      {kJupiter, 5.0, 1, 1.7588296, 19.68864, 5e-8},
      {kJupiter, 5.0, 2, 1.7588296, 19.68864, 5e-8},
      // The ratio and the arcsine differ by 0.0033" for the Sun's disc at 1.0167 AU.
      {kSun, 1.0166704, 1, 8.64995, 943.9094, 5e-5},
      {kSun, 1.0166704, 2, 8.64995, 943.9061, 5e-5},
  };
  for (const Case& c : cases) {
    double parallax = 0.0, semidiameter = 0.0;
    ParallaxAndSemidiameter(c.body, c.distance, AccuracyOf(c.level), parallax, semidiameter);
    EXPECT_NEAR(parallax, c.parallax, c.tolerance) << c.body << " level " << c.level;
    EXPECT_NEAR(semidiameter, c.semidiameter, c.tolerance) << c.body << " level " << c.level;
  }
}

TEST(ComputePlaceTest, StarCarriesItsCatalogParallaxAndMagnitude) {
  for (std::int16_t kind : {kApparent, kAstrometric}) {
    Fixture f(1);
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 5.0, semidiameter = 5.0, magnitude = 0.0;
    ASSERT_EQ(f.places.ComputePlace(kCheckDate, kind, -1, ra, dec, distance, parallax,
                                    semidiameter, magnitude, f.accuracy),
              0);
    // For a star the distance output carries the catalog parallax, while the parallax output is 0.
    EXPECT_EQ(distance, kSlot1Star.parallax);
    EXPECT_EQ(parallax, 0.0);
    EXPECT_EQ(semidiameter, 0.0);
    EXPECT_EQ(magnitude, kSlot1Star.magnitude);
  }
}

TEST(ComputePlaceTest, NoObjectGivesZerosAndSucceeds) {
  // 99 is what the lookup returns for a name not found; slot 2 is empty in this catalog.
  for (std::int16_t code : {std::int16_t{99}, std::int16_t{11}, std::int16_t{-2}}) {
    Fixture f(1);
    double ra = 7.0, dec = 7.0, distance = 7.0, parallax = 7.0, semidiameter = 7.0, magnitude = 7.0;
    EXPECT_EQ(f.places.ComputePlace(kCheckDate, kApparent, code, ra, dec, distance, parallax,
                                    semidiameter, magnitude, f.accuracy),
              0);
    for (double value : {ra, dec, distance, parallax, semidiameter, magnitude}) {
      EXPECT_EQ(value, 0.0) << code;
    }
    EXPECT_TRUE(f.sink.messages.empty()) << code;
  }
}

// The dates are 1992 Jan 20 and 1990 Dec 14, one day beyond either end of the tables. Exactly one
// message is allowed, so a failure must not be reported again for another position of the same
// place.
TEST(ComputePlaceTest, DateOutsideTheSpanFailsWithOneMessage) {
  struct Case {
    double jd;
    std::int16_t objectCode;
    std::int16_t placeKind;
    std::int16_t level;
    const char* message;
  };
  const Case cases[] = {
      {2448641.5, kMars, kApparent, 1, " Julian Date after last allowed date."},
      {2448641.5, kMoon, kAstrometric, 1, " Julian Date after last allowed date."},
      {2448641.5, kSun, kApparent, 2, " Julian Date after last allowed date."},
      {2448239.5, kJupiter, kApparent, 1, " Julian Date before first allowed date."},
      {2448641.5, -1, kApparent, 1, " Julian Date after last allowed date."},
      {2448239.5, -1, kAstrometric, 2, " Julian Date before first allowed date."},
  };
  for (const Case& c : cases) {
    Fixture f(c.level);
    double ra = 7.0, dec = 7.0, distance = 7.0, parallax = 7.0, semidiameter = 7.0, magnitude = 7.0;
    EXPECT_EQ(f.places.ComputePlace(c.jd, c.placeKind, c.objectCode, ra, dec, distance, parallax,
                                    semidiameter, magnitude, f.accuracy),
              1)
        << c.jd << " object " << c.objectCode;
    EXPECT_EQ(ra, 0.0);
    EXPECT_EQ(dec, 0.0);
    if (c.objectCode >= 0) {
      // A body: distance from the chain, the rest untouched.
      EXPECT_EQ(distance, 0.0);
      EXPECT_EQ(parallax, 7.0);
      EXPECT_EQ(semidiameter, 7.0);
      EXPECT_EQ(magnitude, 7.0);
    } else {
      // A star's catalog values are filled in even though the date fails; only its direction is
      // zeroed.
      EXPECT_EQ(distance, kSlot1Star.parallax);
      EXPECT_EQ(magnitude, kSlot1Star.magnitude);
    }
    ASSERT_EQ(f.sink.messages.size(), 1u) << c.jd << " object " << c.objectCode;
    EXPECT_EQ(f.sink.messages[0], c.message);
  }
}

TEST(ComputePlaceTest, LightTimeReachingBeforeTheSpanFails) {
  // On the first allowed date the Earth is there but Mars must be taken some 12 minutes earlier.
  Fixture f(1);
  double ra = 7.0, dec = 7.0, distance = 7.0, parallax = 7.0, semidiameter = 7.0, magnitude = 7.0;
  // The limit is in TDB but ComputePlace takes TDT, so the difference in seconds is turned into
  // days and subtracted. The 1e-9 day added below is about two steps of a double of this size and
  // keeps rounding from putting the Earth itself before the limit.
  const double tdtOfFirstDate = 2448240.5 - TdbMinusTdt(2448240.5) / 86400.0;
  EXPECT_EQ(f.places.ComputePlace(tdtOfFirstDate + 1e-9, kApparent, kMars, ra, dec, distance,
                                  parallax, semidiameter, magnitude, f.accuracy),
            1);
  EXPECT_EQ(distance, 0.0);
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_EQ(f.sink.messages[0], " Julian Date before first allowed date.");
}

TEST(DeflectLightTest, StarAtRightAnglesToTheSunMovesOutwardBy4Milliarcseconds) {
  const Vector3 earth{1.0, 0.0, 0.0};  // heliocentric
  const Vector3 star{0.0, 1e9, 0.0};   // geocentric, 90 degrees from the Sun
  Vector3 out{};
  DeflectLight(star, earth, Accuracy::kFull, out);
  EXPECT_NEAR(Length(out), Length(star), 1e-6 * Length(star));
  // The arguments are x, then y, so the angle is measured from the star's +y towards +x, positive
  // away from the Sun. The expected shift is about 1.974e-8 radians.
  const double shift = std::atan2(out[0], out[1]) * arcsecondsPerRadian;
  // 2 GM / (c^2 AU) radians, away from the Sun (the Sun is towards -x).
  EXPECT_NEAR(shift, 0.0040721, 1e-6);
  EXPECT_NEAR(out[2], 0.0, 1e-9);
}

// The Sun seen from the Earth lies at minus the earth vector, and the last case is ten times that.
// On this line the angle from the Sun is 0, where the deflection formula has no finite value, so
// the vector must come back exactly as given. The first case is off the line, so only its level
// keeps it unchanged.
TEST(DeflectLightTest, UnchangedWhereItDoesNotApply) {
  const Vector3 earth{0.3, -0.9, -0.4};
  struct Case {
    const char* what;
    Vector3 p;
    std::int16_t level;
  };
  const Case cases[] = {
      {"reduced accuracy", {5.0, 1.0, -2.0}, 2},
      {"the Sun", {-0.3, 0.9, 0.4}, 1},
      {"straight behind the Sun", {-3.0, 9.0, 4.0}, 1},
  };
  for (const Case& c : cases) {
    Vector3 out{};
    DeflectLight(c.p, earth, AccuracyOf(c.level), out);
    EXPECT_EQ(out, c.p) << c.what;
  }
}

// Beta is about 9.93e-5. At a right angle the relativistic shift is asin(beta), which differs from
// atan(beta) by about 5e-13; the tolerance of 1e-13 tells them apart.
TEST(AberrateTest, VelocityAcrossTheLineOfSightShiftsByBeta) {
  const Vector3 p{0.0, 2.0, 0.0};
  const Vector3 v{0.0172, 0.0, 0.0};
  const double beta = 0.0172 / speedOfLight;
  Vector3 out{};
  Aberrate(p, v, 2.0 / speedOfLight, out);
  EXPECT_NEAR(std::atan2(out[0], out[1]), std::asin(beta), 1e-13);  // about 20.49"
  EXPECT_NEAR(Length(out), 2.0, 1e-9);

  // A light time of 0 is taken from the vector itself.
  Vector3 fromZero{};
  // The light time in days is then the vector's length over the speed of light, here the same 2 AU
  // / c as passed above.
  Aberrate(p, v, 0.0, fromZero);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(fromZero[i], out[i]);
}

// Example: at 90 degrees cos(theta') is 0.3, so the direction moves forward to 72.54 degrees.
TEST(AberrateTest, FollowsSpecialRelativityAtLargeSpeed) {
  // At three tenths of the speed of light the second-order part is large: the angle from the
  // direction of motion obeys cos(theta') = (cos(theta) + beta) / (1 + beta cos(theta)).
  const double beta = 0.3;
  const Vector3 v{beta * speedOfLight, 0.0, 0.0};
  for (double thetaDegrees : {30.0, 60.0, 90.0, 135.0}) {
    const double theta = thetaDegrees * 3.14159265358979323846 / 180.0;
    const Vector3 p{5.0 * std::cos(theta), 5.0 * std::sin(theta), 0.0};
    Vector3 out{};
    Aberrate(p, v, 0.0, out);
    const double expected = std::acos((std::cos(theta) + beta) / (1.0 + beta * std::cos(theta)));
    EXPECT_NEAR(std::atan2(out[1], out[0]), expected, 1e-12) << thetaDegrees;
  }
}

// The sideways components must stay exactly 0, and a positive z shows that the direction is not
// reversed; the length is left open.
TEST(AberrateTest, VelocityAlongTheLineOfSightDoesNotTurnTheVector) {
  const Vector3 p{0.0, 0.0, 3.0};
  Vector3 out{};
  Aberrate(p, {0.0, 0.0, -0.017}, 0.0, out);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_GT(out[2], 0.0);
}

}  // namespace
}  // namespace deskeph::ephemeris
