// The Moon day by day against tools/moon_reference.py (tests/fixtures/moon_day_by_day.txt: DE200,
// ERFA and the body-frame matrix of the IAU elements) and Meeus' worked example; the table's
// length at the span's edge and the age in the tables' first month.
#include "reports/MoonDayByDay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/MessageSink.h"
#include "ephemeris/YearFile.h"
#include "events/EclipticPlace.h"

namespace deskeph::reports {
namespace {

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

struct YearObjects {
  explicit YearObjects(int year) {
    if (year != ephemeris::kBuiltInEphemeris.year) {
      ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, std::string(DESKEPH_SOURCE_DIR) + "/data");
      EXPECT_EQ(result.error, "") << year;
      loaded = std::move(result.loaded);
    }
    ephemeris = std::make_unique<ephemeris::Ephemeris>(sink, loaded ? loaded->Value() : ephemeris::kBuiltInEphemeris);
    precessionNutation = std::make_unique<ephemeris::PrecessionNutation>();
    places = std::make_unique<ephemeris::PlaceComputation>(*ephemeris, *precessionNutation, stars);
  }
  std::vector<MoonDayRow> Compute(double start, double step, int lines) {
    return ComputeMoonDayByDay(*ephemeris, *precessionNutation, *places, start, step, lines);
  }
  ephemeris::SilentMessageSink sink;
  NoStars stars;
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded;
  std::unique_ptr<ephemeris::Ephemeris> ephemeris;
  std::unique_ptr<ephemeris::PrecessionNutation> precessionNutation;
  std::unique_ptr<ephemeris::PlaceComputation> places;
};

double Turned(double difference) { return std::remainder(difference, 360.0); }

// Every window of the fixture, every column: the angles within 1e-5 degree (the issue of the
// report is 0.01; the two routes agree to a few 1e-7), the rest within their printed digits.
TEST(MoonDayByDay, AgreesWithTheIndependentComputation) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/moon_day_by_day.txt");
  ASSERT_TRUE(in);
  std::vector<MoonDayRow> rows;
  std::size_t next = 0;
  std::unique_ptr<YearObjects> objects;
  int windows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    if (line.rfind("window", 0) == 0) {
      std::string word;
      int year = 0, count = 0;
      double start = 0.0, step = 0.0;
      fields >> word >> year >> start >> step >> count;
      objects = std::make_unique<YearObjects>(year);
      rows = objects->Compute(start, step, count);
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(count)) << year;
      next = 0;
      ++windows;
      continue;
    }
    ASSERT_LT(next, rows.size());
    const MoonDayRow& row = rows[next++];
    std::vector<double> v;
    for (std::string word; fields >> word;) v.push_back(std::stod(word));  // "nan" as well
    ASSERT_EQ(v.size(), 9u) << line;
    const double jd = v[0], l = v[1], b = v[2], c = v[3], p = v[4], k = v[5], age = v[6], distance = v[7],
                 semidiameter = v[8];
    EXPECT_DOUBLE_EQ(row.jd, jd);
    EXPECT_NEAR(row.librationLongitude, l, 1e-5) << jd;
    EXPECT_NEAR(row.librationLatitude, b, 1e-5) << jd;
    EXPECT_NEAR(Turned(row.colongitude - c), 0.0, 1e-5) << jd;
    EXPECT_NEAR(Turned(row.axisPositionAngle - p), 0.0, 1e-5) << jd;
    EXPECT_GE(row.colongitude, 0.0);
    EXPECT_LT(row.colongitude, 360.0);
    EXPECT_NEAR(row.illuminatedFraction, k, 1e-6) << jd;
    if (std::isnan(age)) {
      EXPECT_TRUE(std::isnan(row.ageDays)) << jd;  // before the tables' first new Moon
    } else {
      EXPECT_NEAR(row.ageDays, age, 1e-5) << jd;  // the new Moons to a second
    }
    EXPECT_NEAR(row.distanceKm, distance, 0.01) << jd;
    EXPECT_NEAR(row.semidiameterArcmin, semidiameter, 1e-5) << jd;
  }
  EXPECT_EQ(windows, 3);
}

// J. Meeus, Astronomical Algorithms (1991), example 53.a: 1992 April 12, 0h TD, total librations
// l = -1.23 and b = +4.20 degrees, position angle of the axis P = 15.08 degrees; the Sun's
// selenographic longitude 67.89 (colongitude 22.11); example 48.a: illuminated fraction 0.6786;
// example 45.a: distance 368409.7 km (from his series; DE200 gives 4 km less).
TEST(MoonDayByDay, MeeusExampleOf1992April12) {
  YearObjects objects(1992);
  const std::vector<MoonDayRow> rows = objects.Compute(2448724.5, 1.0, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].librationLongitude, -1.23, 0.05);
  EXPECT_NEAR(rows[0].librationLatitude, 4.20, 0.05);
  EXPECT_NEAR(rows[0].axisPositionAngle, 15.08, 0.05);
  EXPECT_NEAR(rows[0].colongitude, 22.11, 0.05);
  EXPECT_NEAR(rows[0].illuminatedFraction, 0.6786, 0.0005);
  EXPECT_NEAR(rows[0].distanceKm, 368409.7, 10.0);
}

// The table stops at the last date of the span; a start outside gives no rows; in the first
// month of the tables the age is unknown until a new Moon has been found.
TEST(MoonDayByDay, SpanEdgesAndTheFirstMonth) {
  YearObjects objects(2027);
  const double last = events::LastPlaceDate(*objects.ephemeris);
  const double first = events::FirstPlaceDate(*objects.ephemeris);
  EXPECT_EQ(objects.Compute(last - 2.5, 1.0, 10).size(), 3u);
  EXPECT_TRUE(objects.Compute(last + 1.0, 1.0, 10).empty());
  EXPECT_TRUE(objects.Compute(first - 1.0, 1.0, 10).empty());
  EXPECT_TRUE(objects.Compute(first, 1.0, 0).empty());
  EXPECT_TRUE(objects.Compute(std::nan(""), 1.0, 3).empty());
  const std::vector<MoonDayRow> early = objects.Compute(first, 1.0, 40);
  ASSERT_EQ(early.size(), 40u);
  bool unknown = false, known = false;
  for (const MoonDayRow& row : early) {
    if (std::isnan(row.ageDays)) {
      EXPECT_FALSE(known) << row.jd;  // once known, always
      unknown = true;
    } else {
      known = true;
      EXPECT_GE(row.ageDays, 0.0);
      EXPECT_LT(row.ageDays, 29.6);
    }
  }
  EXPECT_TRUE(unknown && known);
}

}  // namespace
}  // namespace deskeph::reports
