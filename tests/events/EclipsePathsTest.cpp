// The path of a solar eclipse held against the eclipse search's own local circumstances, a
// computation apart (the Sun's and the Moon's discs seen from the place, minute by minute): on the
// central line the maximum comes at the point's minute and the eclipse is total or annular there;
// on a limit of totality the magnitude is 1; on a limit of the partial eclipse it is 0; where the
// eclipse begins or ends at sunrise or sunset, that contact comes at the point's minute with the
// Sun on the horizon, rising or setting as the curve says.
#include "events/EclipsePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ephemeris/DayNumber.h"
#include "ephemeris/MessageSink.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/YearFile.h"
#include "events/ObserverSky.h"

namespace deskeph::events {
namespace {

constexpr double kMinute = 1.0 / 1440.0;
const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// The program's objects for one year's tables.
class YearObjects {
 public:
  explicit YearObjects(int year) {
    if (year != ephemeris::kBuiltInEphemeris.year) {
      ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kDataDirectory);
      EXPECT_TRUE(result.loaded) << result.error;
      loaded_ = std::move(result.loaded);
    }
    const ephemeris::YearEphemeris& tables = loaded_ ? loaded_->Value() : ephemeris::kBuiltInEphemeris;
    ephemeris = std::make_unique<ephemeris::Ephemeris>(sink_, tables);
    rotations_ = std::make_unique<ephemeris::PrecessionNutation>();
    places = std::make_unique<ephemeris::PlaceComputation>(*ephemeris, *rotations_, stars_);
  }

 private:
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded_;
  ephemeris::SilentMessageSink sink_;
  NoStars stars_;
  std::unique_ptr<ephemeris::PrecessionNutation> rotations_;

 public:
  std::unique_ptr<ephemeris::Ephemeris> ephemeris;
  std::unique_ptr<ephemeris::PlaceComputation> places;
};

struct Case {
  int year, month, day;
  EclipseType type;
};

class EclipsePathTest : public testing::TestWithParam<Case> {};

TEST_P(EclipsePathTest, AgreesWithTheLocalCircumstancesAlongEveryCurve) {
  const Case c = GetParam();
  YearObjects objects(c.year);
  const double day = static_cast<double>(ephemeris::JulianDayNumber(c.year, c.month, c.day)) - 0.5;
  const EclipseList list = FindEclipses(*objects.ephemeris, *objects.places, day, day + 1.0, std::nullopt);
  ASSERT_EQ(list.rows.size(), 1u);
  const EclipseRow& row = list.rows.front();
  ASSERT_EQ(row.type, c.type);
  const EclipsePath path = ComputeEclipsePath(*objects.ephemeris, *objects.places, row);
  const double dt = row.deltaT / 86400.0;

  // The point of greatest eclipse is the search's.
  EXPECT_NEAR(path.greatest.ut, row.jd - dt, 1e-9);
  ASSERT_TRUE(row.latitude && row.longitude);
  EXPECT_DOUBLE_EQ(path.greatest.latitude, *row.latitude);
  EXPECT_DOUBLE_EQ(path.greatest.longitude, *row.longitude);

  int checked[9] = {};
  for (const PathRun& run : path.runs) {
    const int kind = static_cast<int>(run.curve);
    for (std::size_t i = 0; i < run.points.size(); i += 7) {
      const PathPoint& p = run.points[i];
      SCOPED_TRACE("curve " + std::to_string(kind) + " at " + std::to_string(p.ut) + ": " +
                   std::to_string(p.latitude) + ", " + std::to_string(p.longitude));
      // Points are at whole minutes of UT from P1 to P4.
      EXPECT_NEAR(std::remainder(p.ut * 1440.0, 1.0), 0.0, 1e-5);
      EXPECT_GE(p.ut, *row.contacts[kP1] - dt - kMinute);
      EXPECT_LE(p.ut, *row.contacts[kP4] - dt + kMinute);
      const EclipseList there = FindEclipses(*objects.ephemeris, *objects.places, day, day + 1.0,
                                             ephemeris::GeodeticPlace{p.latitude, p.longitude, 0.0});
      ASSERT_EQ(there.rows.size(), 1u);
      ASSERT_TRUE(there.rows.front().local.has_value());
      const LocalCircumstances& local = *there.rows.front().local;
      switch (run.curve) {
        case PathCurve::kCentralLine:
          ASSERT_TRUE(local.maximum && local.magnitude);
          EXPECT_NEAR(local.maximum->jd - dt, p.ut, 0.5 * kMinute);
          if (c.type == EclipseType::kTotal) {
            EXPECT_GT(*local.magnitude, 1.0);
          } else {
            // Annular: the Moon inside the Sun's disc, which it does not cover.
            EXPECT_LT(*local.obscuration, 1.0);
          }
          EXPECT_TRUE(local.c2 && local.c3);
          break;
        case PathCurve::kCentralNorth:
        case PathCurve::kCentralSouth:
          // The edge of the umbra (the Moon's radius of the cones): the discs just touch inside.
          ASSERT_TRUE(local.magnitude);
          if (c.type == EclipseType::kTotal) {
            EXPECT_NEAR(*local.magnitude, 1.0, 0.002);
          }
          break;
        case PathCurve::kPartialNorth:
        case PathCurve::kPartialSouth:
          // The edge of the penumbra: the discs just touch outside, or not at all.
          EXPECT_LT(local.magnitude.value_or(0.0), 0.003);
          break;
        case PathCurve::kBeginsAtSunrise:
        case PathCurve::kBeginsAtSunset:
        case PathCurve::kEndsAtSunrise:
        case PathCurve::kEndsAtSunset: {
          const bool begins = run.curve == PathCurve::kBeginsAtSunrise || run.curve == PathCurve::kBeginsAtSunset;
          const std::optional<LocalInstant>& contact = begins ? local.c1 : local.c4;
          if (!contact) {
            // Where the curve turns from its beginnings to its ends the penumbra only grazes the
            // place: the other branch then meets it within a minute.
            const PathCurve other = run.curve == PathCurve::kBeginsAtSunrise ? PathCurve::kEndsAtSunrise
                                    : run.curve == PathCurve::kEndsAtSunrise ? PathCurve::kBeginsAtSunrise
                                    : run.curve == PathCurve::kBeginsAtSunset ? PathCurve::kEndsAtSunset
                                                                               : PathCurve::kBeginsAtSunset;
            bool meets = false;
            for (const PathRun& r : path.runs) {
              for (const PathPoint& q : r.points) {
                meets = meets || (r.curve == other && std::fabs(q.ut - p.ut) < 1.5 * kMinute &&
                                  std::hypot(q.latitude - p.latitude, q.longitude - p.longitude) < 1.0);
              }
            }
            EXPECT_TRUE(meets) << "no contact there, and no turn of the curve";
            EXPECT_FALSE(local.magnitude.has_value());
            break;
          }
          EXPECT_NEAR(contact->jd - dt, p.ut, 0.5 * kMinute);
          EXPECT_NEAR(contact->altitude, 0.0, 0.5);
          // At sunrise the Sun climbs, at sunset it sinks (where the Sun only grazes the horizon
          // at midnight, by a little): its altitude from the place two minutes either side.
          const bool sunrise = run.curve == PathCurve::kBeginsAtSunrise || run.curve == PathCurve::kEndsAtSunrise;
          const ObserverSky sun(*objects.places, *objects.ephemeris, {p.latitude, p.longitude, 0.0}, ephemeris::kSun);
          SkyState before, after;
          ASSERT_TRUE(sun.At(contact->jd - 2.0 * kMinute, before) && sun.At(contact->jd + 2.0 * kMinute, after));
          EXPECT_EQ(after.altitude > before.altitude, sunrise) << before.altitude << " then " << after.altitude;
          break;
        }
      }
      ++checked[kind];
    }
  }
  // Every curve of a central eclipse seen from high and low latitudes was found.
  for (PathCurve curve : {PathCurve::kCentralLine, PathCurve::kCentralNorth, PathCurve::kCentralSouth,
                          PathCurve::kBeginsAtSunrise, PathCurve::kBeginsAtSunset}) {
    EXPECT_GT(checked[static_cast<int>(curve)], 0) << static_cast<int>(curve);
  }
  EXPECT_GT(checked[static_cast<int>(PathCurve::kPartialNorth)] + checked[static_cast<int>(PathCurve::kPartialSouth)], 0);
}

INSTANTIATE_TEST_SUITE_P(Eclipses, EclipsePathTest,
                         testing::Values(Case{2024, 4, 8, EclipseType::kTotal}, Case{1991, 7, 11, EclipseType::kTotal},
                                         Case{2024, 10, 2, EclipseType::kAnnular},
                                         Case{2026, 8, 12, EclipseType::kTotal}));

}  // namespace
}  // namespace deskeph::events
