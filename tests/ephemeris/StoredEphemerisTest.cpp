// Tests of the stored ephemeris: the generated tables against DE200 and the published Saturn
// series, the check values, sub-interval boundaries, out-of-span dates, origins and the Earth cache.
#include "ephemeris/StoredEphemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "De200Fixture.h"
#include "ephemeris/EphemerisTables.h"

namespace deskeph::ephemeris {
namespace {

using testing::De200Vector;
using testing::ReadDe200Fixture;

class RecordingSink final : public MessageSink {
 public:
  void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// One fresh ephemeris state with a sink that keeps its messages.
struct EphemerisFixture {
  RecordingSink sink;
  Ephemeris ephemeris{sink};

  // level: the original program's accuracy levels, 1 (and below) full, 2 (and above) reduced.
  Vector3 Position(double tdb, std::int16_t body, std::int16_t origin, std::int16_t level = 1) {
    Vector3 position{};
    Vector3 velocity{};
    const Accuracy accuracy = level >= 2 ? Accuracy::kReduced : Accuracy::kFull;
    EXPECT_EQ(ephemeris.EvaluateEphemeris(tdb, body, origin, position, velocity, accuracy), 0);
    return position;
  }
};

constexpr double kCheckDate = 2448440.5;

double Distance(const Vector3& a, const Vector3& b) {
  const Vector3 d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return Length(d);
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}

const double* Series(const EphemerisTable& table, int coordinate, int subinterval) {
  return table.coefficients + coordinate * table.subintervalCount * table.coefficientCount +
         subinterval * table.coefficientCount;
}

TEST(StoredEphemerisTables, CountsAreThoseOfTheLayout) {
  struct Counts {
    int table;
    std::int16_t s, n, reduced;
  };
  const Counts cases[] = {
      {kSun, 1, 40, 16},    {kMercury, 1, 200, 120}, {kVenus, 1, 40, 20},  {kEarth, 5, 50, 20},
      {kMars, 1, 24, 14},   {kJupiter, 1, 10, 6},    {kSaturn, 1, 6, 4},   {kUranus, 1, 6, 4},
      {kNeptune, 1, 6, 4},  {kPluto, 1, 6, 4},       {kMoon, 5, 80, 50},   {kEarthVelocityTable, 1, 120, 10},
  };
  for (const Counts& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(kEphemerisTables[c.table].subintervalCount, c.s);
    EXPECT_EQ(kEphemerisTables[c.table].coefficientCount, c.n);
    EXPECT_EQ(kEphemerisTables[c.table].reducedCount, c.reduced);
  }
}

// Saturn's table is not a fit of ours: it is the published ten-digit series, value for value.
TEST(StoredEphemerisTables, SaturnIsThePublishedSeries) {
  const double published[3][6] = {
      {10.79272782, 0.8750602782, -0.01617453983, -0.0004608532361, 2.448058798e-06, 5.217965904e-08},
      {-15.2527596, 0.5708262401, 0.02285856144, -0.0002500402537, -5.510586547e-06, 1.415341511e-09},
      {-6.763558379, 0.1981128787, 0.01013624774, -8.343249966e-05, -2.381290221e-06, -1.679890893e-09},
  };
  const EphemerisTable& saturn = kEphemerisTables[kSaturn];
  ASSERT_EQ(saturn.coefficientCount, 6);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(saturn.coefficients[i * 6 + j], published[i][j])
          << "coordinate " << i << " coefficient " << j;
    }
  }
}

// The evaluation of the tables takes faster roads than the recurrence for long series; it must
// give the recurrence's values, at both accuracies, all over the span.
TEST(EvaluateChebyshev, TheTablesAreEvaluatedAsTheRecurrenceGives) {
  EphemerisFixture f;
  for (std::int16_t level : {1, 2}) {
    for (std::int16_t body : {kSun, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto}) {
      const EphemerisTable& table = kEphemerisTables[body];
      const std::int16_t n = level >= 2 ? table.reducedCount : table.coefficientCount;
      for (double tdb = 2448240.5; tdb <= 2448640.5; tdb += 0.37) {
        const Vector3 position = f.Position(tdb, body, kBarycentre, level);
        const double tau = (tdb - 2448440.5) / 200.0;
        for (int i = 0; i < 3; ++i) {
          ASSERT_NEAR(position[i], EvaluateChebyshev(Series(table, i, 0), n, tau), 1e-14)
              << "body " << body << " level " << level << " at " << tdb << " coordinate " << i;
        }
      }
    }
  }
}

TEST(EvaluateChebyshev, HalfWeightOnTheFirstCoefficient) {
  // 2/2 + 3 T1 + 5 T2 + 7 T3 at tau = 0.5: T1 = 0.5, T2 = -0.5, T3 = -1.
  const double a[] = {2.0, 3.0, 5.0, 7.0};
  EXPECT_DOUBLE_EQ(EvaluateChebyshev(a, 4, 0.5), 1.0 + 1.5 - 2.5 - 7.0);
  EXPECT_DOUBLE_EQ(EvaluateChebyshev(a, 4, 1.0), 1.0 + 3.0 + 5.0 + 7.0);
  EXPECT_DOUBLE_EQ(EvaluateChebyshev(a, 4, -1.0), 1.0 - 3.0 + 5.0 - 7.0);
}

// Values at 2448440.5 TDB, printed to nine decimals; one unit of the last digit allowed.
TEST(StoredEphemerisCheckValues, AtTheCentreOfTheSpan) {
  constexpr double kLastDigit = 1e-9;
  EphemerisFixture f;
  ExpectVectorNear(f.Position(kCheckDate, kSun, kBarycentre), {0.001822899, 0.001427934, 0.000540867},
                   kLastDigit);

  Vector3 earth{};
  Vector3 velocity{};
  ASSERT_EQ(f.ephemeris.EvaluateEphemeris(kCheckDate, kEarth, kBarycentre, earth, velocity, Accuracy::kFull), 0);
  ExpectVectorNear(earth, {0.190828517, -0.915078991, -0.396838964}, kLastDigit);
  ExpectVectorNear(velocity, {0.016626124, 0.002873736, 0.001245596}, kLastDigit);

  const Vector3 moon = f.Position(kCheckDate, kMoon, kBarycentre);
  ExpectVectorNear({moon[0] - earth[0], moon[1] - earth[1], moon[2] - earth[2]},
                   {0.002546244, -0.000681317, -0.000073945}, kLastDigit);

  ExpectVectorNear(f.Position(kCheckDate, kMars, kSunCentre), {-1.616601483, 0.336876279, 0.198244346},
                   kLastDigit);

  EphemerisFixture reduced;
  ExpectVectorNear(reduced.Position(kCheckDate, kEarth, kBarycentre, 2),
                   {0.190828372, -0.915079095, -0.396839027}, kLastDigit);
}

// Largest error of the full-accuracy tables against DE200 vectors at about 50 dates, both ends of
// the span and the Earth and Moon sub-interval boundaries among them.
// The 40-term Sun series cannot follow the short-period part of the Sun's barycentric motion
// (Mercury's eccentric orbit, periods near 30 and 22 days): the fit is 2.4e-9 AU from DE200 at
// worst. The 120-term Earth velocity misses the short-period lunar terms at the 1.4e-7 AU/day level.
TEST(StoredEphemerisTables, AgreeWithDe200AtFullAccuracy) {
  const std::vector<De200Vector> vectors = ReadDe200Fixture("de200_vectors.txt");
  ASSERT_GE(vectors.size(), 50u * kEphemerisTableCount) << "fixture missing or short";
  double largest[kEphemerisTableCount] = {};
  for (const De200Vector& v : vectors) {
    ASSERT_GE(v.table, 0);
    ASSERT_LT(v.table, kEphemerisTableCount);
    EphemerisFixture f;
    Vector3 position{};
    Vector3 velocity{};
    double error = 0.0;
    if (v.table == kEarthVelocityTable) {
      ASSERT_EQ(f.ephemeris.EvaluateEphemeris(v.tdb, kEarth, kBarycentre, position, velocity, Accuracy::kFull), 0);
      error = Distance(velocity, v.value);
    } else if (v.table == kMoon) {
      const Vector3 earth = f.Position(v.tdb, kEarth, kBarycentre);
      const Vector3 moon = f.Position(v.tdb, kMoon, kBarycentre);
      error = Distance({moon[0] - earth[0], moon[1] - earth[1], moon[2] - earth[2]}, v.value);
    } else {
      error = Distance(f.Position(v.tdb, static_cast<std::int16_t>(v.table), kBarycentre), v.value);
    }
    largest[v.table] = std::fmax(largest[v.table], error);
  }
  for (int table = 0; table < kEphemerisTableCount; ++table) {
    double tolerance = 1e-9;
    // The Sun's 40 terms cannot follow its motion closer; Saturn's is the published series,
    // rounded to ten digits.
    if (table == kSun || table == kSaturn) tolerance = 2.5e-9;
    if (table == kMoon) tolerance = 1e-11;
    if (table == kEarthVelocityTable) tolerance = 1.5e-7;
    EXPECT_GT(largest[table], 0.0) << "table " << table << " not in the fixture";
    EXPECT_LT(largest[table], tolerance) << "table " << table;
  }
}

TEST(StoredEphemerisTables, EarthAndMoonSubintervalsMeetAtTheirBoundaries) {
  for (int index : {static_cast<int>(kEarth), static_cast<int>(kMoon)}) {
    const EphemerisTable& table = kEphemerisTables[index];
    for (int k = 0; k + 1 < table.subintervalCount; ++k) {
      for (int i = 0; i < 3; ++i) {
        const double end = EvaluateChebyshev(Series(table, i, k), table.coefficientCount, 1.0);
        const double start = EvaluateChebyshev(Series(table, i, k + 1), table.coefficientCount, -1.0);
        EXPECT_LT(std::fabs(end - start), 1e-12) << "table " << index << " boundary " << k + 1
                                                 << " coordinate " << i;
      }
    }
  }
}

TEST(StoredEphemerisSpan, LastDateIsTheEndOfTheLastSubinterval) {
  EphemerisFixture f;
  const Vector3 earth = f.Position(kEphemerisSpan.lastDate, kEarth, kBarycentre);
  const EphemerisTable& table = kEphemerisTables[kEarth];
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(earth[i], EvaluateChebyshev(Series(table, i, 4), table.coefficientCount, 1.0));
  }
}

TEST(StoredEphemerisSpan, DatesOutsideTheSpanAreRefused) {
  struct Case {
    double tdb;
    std::int16_t body;
    std::int16_t status;
    const char* message;
  };
  const char* before = " Julian Date before first allowed date.";
  const char* after = " Julian Date after last allowed date.";
  const Case cases[] = {
      {2448240.4, kSun, 1, before},
      {2448240.5 - 1e-6, kEarth, 1, before},
      {0.0, kMoon, 1, before},
      {std::numeric_limits<double>::quiet_NaN(), kEarth, 1, before},
      {2448640.6, kMercury, 2, after},
      {2448640.5 + 1e-6, kMoon, 2, after},
      {std::numeric_limits<double>::infinity(), kEarth, 2, after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tdb);
    EphemerisFixture f;
    Vector3 position{7.0, 8.0, 9.0};
    Vector3 velocity{-1.0, -2.0, -3.0};
    EXPECT_EQ(f.ephemeris.EvaluateEphemeris(c.tdb, c.body, kBarycentre, position, velocity, Accuracy::kFull), c.status);
    EXPECT_EQ(f.sink.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(position, (Vector3{7.0, 8.0, 9.0}));
    EXPECT_EQ(velocity, (Vector3{-1.0, -2.0, -3.0}));
  }
}

TEST(StoredEphemerisSpan, BothEndsAreAllowed) {
  for (double tdb : {kEphemerisSpan.firstDate, kEphemerisSpan.lastDate}) {
    for (std::int16_t body = kSun; body <= kMoon; ++body) {
      EphemerisFixture f;
      Vector3 position{};
      Vector3 velocity{};
      EXPECT_EQ(f.ephemeris.EvaluateEphemeris(tdb, body, kSunCentre, position, velocity, Accuracy::kFull), 0);
      EXPECT_TRUE(f.sink.messages.empty());
    }
  }
}

TEST(StoredEphemerisOrigins, SunEarthAndOtherBodies) {
  constexpr double tdb = 2448301.25;
  EphemerisFixture f;
  const Vector3 sun = f.Position(tdb, kSun, kBarycentre);

  // The Sun from its own centre is exactly zero, with zero velocity.
  Vector3 position{1.0, 1.0, 1.0};
  Vector3 velocity{1.0, 1.0, 1.0};
  ASSERT_EQ(f.ephemeris.EvaluateEphemeris(tdb, kSun, kSunCentre, position, velocity, Accuracy::kFull), 0);
  EXPECT_EQ(position, (Vector3{0.0, 0.0, 0.0}));
  EXPECT_EQ(velocity, (Vector3{0.0, 0.0, 0.0}));

  // The Earth from the barycentre carries its velocity; from the Sun it has none.
  Vector3 earth{};
  Vector3 earthVelocity{};
  ASSERT_EQ(f.ephemeris.EvaluateEphemeris(tdb, kEarth, kBarycentre, earth, earthVelocity, Accuracy::kFull), 0);
  EXPECT_GT(Length(earthVelocity), 0.015);
  EXPECT_LT(Length(earthVelocity), 0.019);
  velocity = {1.0, 1.0, 1.0};
  ASSERT_EQ(f.ephemeris.EvaluateEphemeris(tdb, kEarth, kSunCentre, position, velocity, Accuracy::kFull), 0);
  EXPECT_EQ(velocity, (Vector3{0.0, 0.0, 0.0}));
  EXPECT_EQ(position, (Vector3{earth[0] - sun[0], earth[1] - sun[1], earth[2] - sun[2]}));
  EXPECT_NEAR(Length(position), 1.0, 0.02);

  // Every other body: heliocentric = barycentric - Sun, no velocity.
  for (std::int16_t body : {kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto, kMoon}) {
    SCOPED_TRACE(body);
    const Vector3 barycentric = f.Position(tdb, body, kBarycentre);
    velocity = {1.0, 1.0, 1.0};
    ASSERT_EQ(f.ephemeris.EvaluateEphemeris(tdb, body, kSunCentre, position, velocity, Accuracy::kFull), 0);
    EXPECT_EQ(velocity, (Vector3{0.0, 0.0, 0.0}));
    EXPECT_EQ(position, (Vector3{barycentric[0] - sun[0], barycentric[1] - sun[1], barycentric[2] - sun[2]}));
  }
}

TEST(StoredEphemerisOrigins, BodyNumbersOutsideTheListAreTheSun) {
  constexpr double tdb = 2448555.75;
  EphemerisFixture f;
  for (std::int16_t origin : {kBarycentre, kSunCentre}) {
    const Vector3 sun = f.Position(tdb, kSun, origin);
    for (std::int16_t body : {-1, 11, 99}) {
      SCOPED_TRACE(body);
      EXPECT_EQ(f.Position(tdb, body, origin), sun);
    }
  }
}

TEST(StoredEphemerisAccuracy, LevelSelectsTheSeriesLength) {
  constexpr double tdb = 2448379.125;
  EphemerisFixture f;
  const Vector3 full = f.Position(tdb, kMercury, kBarycentre, 1);
  EXPECT_EQ(f.Position(tdb, kMercury, kBarycentre, 0), full);
  const Vector3 reduced = f.Position(tdb, kMercury, kBarycentre, 2);
  EXPECT_EQ(f.Position(tdb, kMercury, kBarycentre, 3), reduced);
  const double d = Distance(full, reduced);
  EXPECT_GT(d, 1e-12);
  EXPECT_LT(d, 1e-6);
}

// Earth positions that the cache serves are recognised by being bitwise equal to an earlier
// result where a fresh evaluation would differ.
TEST(StoredEphemerisCache, FullAccuracyServesReducedButNotTheReverse) {
  constexpr double tdb = kCheckDate;
  EphemerisFixture fresh;
  const Vector3 full = fresh.Position(tdb, kEarth, kBarycentre, 1);
  EphemerisFixture freshReduced;
  const Vector3 reduced = freshReduced.Position(tdb, kEarth, kBarycentre, 2);
  ASSERT_GT(Distance(full, reduced), 1e-8);

  EphemerisFixture f;
  EXPECT_EQ(f.Position(tdb, kEarth, kBarycentre, 1), full);
  EXPECT_EQ(f.Position(tdb, kEarth, kBarycentre, 2), full);  // served from the full entry

  EphemerisFixture g;
  EXPECT_EQ(g.Position(tdb, kEarth, kBarycentre, 2), reduced);
  EXPECT_EQ(g.Position(tdb, kEarth, kBarycentre, 1), full);  // recomputed
  EXPECT_EQ(g.Position(tdb, kEarth, kBarycentre, 2), full);  // and the cache now holds it
}

TEST(StoredEphemerisCache, DatesWithinTheToleranceShareTheEntry) {
  constexpr double tdb = 2448500.5;
  EphemerisFixture f;
  const Vector3 first = f.Position(tdb, kEarth, kBarycentre);
  EXPECT_EQ(f.Position(tdb + 5e-9, kEarth, kBarycentre), first);

  EphemerisFixture fresh;
  const Vector3 later = fresh.Position(tdb + 5e-9, kEarth, kBarycentre);
  ASSERT_NE(later, first);  // the Earth moves about 1e-10 AU in 5e-9 day
  EXPECT_NE(f.Position(tdb + 2e-8, kEarth, kBarycentre), first);
}

TEST(StoredEphemerisCache, MoonReadsTheCacheButDoesNotFillIt) {
  constexpr double tdb = kCheckDate;
  // The Moon at reduced accuracy on a full-accuracy Earth entry adds the full Earth.
  EphemerisFixture withEntry;
  withEntry.Position(tdb, kEarth, kBarycentre, 1);
  const Vector3 moonOnFullEarth = withEntry.Position(tdb, kMoon, kBarycentre, 2);
  EphemerisFixture fresh;
  const Vector3 moonOnReducedEarth = fresh.Position(tdb, kMoon, kBarycentre, 2);
  EXPECT_GT(Distance(moonOnFullEarth, moonOnReducedEarth), 1e-8);

  // A Moon request that misses leaves the entry alone: the next reduced Earth is computed afresh.
  const Vector3 reducedEarth = EphemerisFixture{}.Position(tdb, kEarth, kBarycentre, 2);
  EphemerisFixture f;
  f.Position(tdb, kMoon, kBarycentre, 1);
  EXPECT_EQ(f.Position(tdb, kEarth, kBarycentre, 2), reducedEarth);
}

}  // namespace
}  // namespace deskeph::ephemeris
