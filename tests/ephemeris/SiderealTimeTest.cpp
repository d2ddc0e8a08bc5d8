#include "ephemeris/SiderealTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {
namespace {

struct Fixture {
  // The original program's levels: 1 (and below) full accuracy, 2 (and above) reduced.
  explicit Fixture(std::int16_t level) : accuracy(level >= 2 ? Accuracy::kReduced : Accuracy::kFull) {}
  Accuracy accuracy;
  double Gst(double jdHigh, double jdLow, std::int16_t kind) const {
    double gst = -1.0;
    SiderealTime(accuracy, jdHigh, jdLow, kind, gst);
    return gst;
  }
};

TEST(SiderealTimeTest, MeanSiderealTimeCheckValues) {
  const Fixture f(1);
  EXPECT_NEAR(f.Gst(2451545.0, 0.0, 0), 18.697374558, 5e-10);
  EXPECT_NEAR(f.Gst(2446895.5, 0.0, 0), 13.1795463, 5e-8);
  // 13h 10m 46.3668s, to the printed digit.
  const double seconds = (f.Gst(2446895.5, 0.0, 0) - 13.0 - 10.0 / 60.0) * 3600.0;
  EXPECT_EQ(std::llround(seconds * 10000.0), 463668);
  // A negative kind is the mean time too.
  EXPECT_EQ(f.Gst(2446895.5, 0.0, -3), f.Gst(2446895.5, 0.0, 0));
}

TEST(SiderealTimeTest, SplitDateGivesTheSameTime) {
  const Fixture f(1);
  for (std::int16_t kind : {0, 1}) {
    EXPECT_NEAR(f.Gst(2446895.0, 0.5, kind), f.Gst(2446895.5, 0.0, kind), 1e-9);
    EXPECT_NEAR(f.Gst(2448257.0, 0.8125, kind), f.Gst(2448257.8125, 0.0, kind), 1e-9);
  }
}

TEST(SiderealTimeTest, ApparentMinusMeanIsTheEquationOfTheEquinoxes) {
  // dpsi cos(eps) / 15 with the nutation check values at this date: -3.788" (full series) and
  // -3.865" (four terms), obliquity about 23.4407 degrees.
  struct Case {
    std::int16_t level;
    std::int16_t kind;
    double dpsi;
  };
  const Case cases[] = {{1, 1, -3.788}, {2, 1, -3.865}, {1, 5, -3.788}};
  const double cosEps = std::cos(23.4407 * 3.14159265358979323846 / 180.0);
  for (const Case& c : cases) {
    const Fixture f(c.level);
    const double difference = (f.Gst(2446895.5, 0.0, c.kind) - f.Gst(2446895.5, 0.0, 0)) * 3600.0;
    EXPECT_NEAR(difference, c.dpsi * cosEps / 15.0, 1e-4) << "level " << c.level;
  }
}

TEST(SiderealTimeTest, StaysInZeroTo24AcrossTheWrap) {
  // Greenwich mean sidereal time passes 0h on 1991 January 1 at about 17h16m34s UT; step across
  // it in steps of about 9 microseconds of time.
  const Fixture f(1);
  const double crossing = 0.7198488279;
  bool sawJustBelow24 = false;
  bool sawJustAbove0 = false;
  for (int i = -200; i <= 200; ++i) {
    const double gst = f.Gst(2448257.5, crossing + i * 1e-10, 0);
    ASSERT_GE(gst, 0.0) << i;
    ASSERT_LT(gst, 24.0) << i;
    ASSERT_FALSE(std::signbit(gst)) << i;
    if (gst > 23.99999) sawJustBelow24 = true;
    if (gst < 0.00001) sawJustAbove0 = true;
  }
  EXPECT_TRUE(sawJustBelow24);
  EXPECT_TRUE(sawJustAbove0);
}

}  // namespace
}  // namespace deskeph::ephemeris
