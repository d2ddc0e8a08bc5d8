#include "ephemeris/PrecessionNutation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/NutationTerms.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

double CenturiesFromJ2000(double jd) { return (jd - j2000) / daysPerJulianCentury; }

// The series term by term in double precision, each argument evaluated directly, with the
// fundamental arguments in their degree form (Meeus, Astronomical Algorithms, ch. 22).
void DirectNutation(double t, int termCount, double& dpsi, double& deps) {
  const double arguments[5] = {
      (134.96298 + 477198.867398 * t + 0.0086972 * t * t + t * t * t / 56250.0) * kDegree,
      (357.52772 + 35999.050340 * t - 0.0001603 * t * t - t * t * t / 300000.0) * kDegree,
      (93.27191 + 483202.017538 * t - 0.0036825 * t * t + t * t * t / 327270.0) * kDegree,
      (297.85036 + 445267.111480 * t - 0.0019142 * t * t + t * t * t / 189474.0) * kDegree,
      (125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000.0) * kDegree,
  };
  dpsi = 0.0;
  deps = 0.0;
  for (int row = 0; row < termCount; ++row) {
    const NutationTerm& term = kNutationTerms[row];
    double argument = 0.0;
    for (int a = 0; a < 5; ++a) argument += term.multipliers[a] * arguments[a];
    double longitude = term.longitude;
    double obliquity = term.obliquity;
    if (row < kNutationRateCount) {
      longitude += kNutationRates[row].longitude * t;
      obliquity += kNutationRates[row].obliquity * t;
    }
    dpsi += longitude * std::sin(argument) * 0.0001;
    deps += obliquity * std::cos(argument) * 0.0001;
  }
}

// The accuracy of the original program's levels: 1 (and below) full, 2 (and above) reduced.
Accuracy AccuracyOf(std::int16_t level) { return level >= 2 ? Accuracy::kReduced : Accuracy::kFull; }

struct Fixture {
  PrecessionNutation rotations;
  explicit Fixture(std::int16_t level) : accuracy(AccuracyOf(level)) {}
  Accuracy accuracy;
};

TEST(MeanObliquityTest, AtJ2000) {
  EXPECT_NEAR(MeanObliquity(0.0), 84381.448, 1e-9);
  EXPECT_NEAR(MeanObliquity(0.0), (23.0 * 60.0 + 26.0) * 60.0 + 21.448, 1e-9);
}

TEST(NutationAnglesTest, CheckValuesAt2446895_5) {
  struct Case {
    std::int16_t level;
    long long dpsiMilliarcseconds;
    long long depsMilliarcseconds;
  };
  const Case cases[] = {{1, -3788, 9442}, {0, -3788, 9442}, {2, -3865, 9472}, {3, -3865, 9472}};
  for (const Case& c : cases) {
    double dpsi = 0.0, deps = 0.0;
    NutationAngles(CenturiesFromJ2000(2446895.5), AccuracyOf(c.level), dpsi, deps);
    EXPECT_EQ(std::llround(dpsi * 1000.0), c.dpsiMilliarcseconds) << "level " << c.level;
    EXPECT_EQ(std::llround(deps * 1000.0), c.depsMilliarcseconds) << "level " << c.level;
  }
}

TEST(NutationAnglesTest, MultipleAngleSchemeAgreesWithDirectEvaluation) {
  // Single-precision trigonometry: agreement to a few 0.00001 arcsecond over dates around the
  // almanac year and further out, for the full and the four-term series.
  for (double jd : {2446895.5, 2448240.5, 2448440.5, 2448640.5, 2451545.0, 2455000.0}) {
    const double t = CenturiesFromJ2000(jd);
    for (std::int16_t level : {1, 2}) {
      double dpsi = 0.0, deps = 0.0, directDpsi = 0.0, directDeps = 0.0;
      NutationAngles(t, AccuracyOf(level), dpsi, deps);
      DirectNutation(t, level >= 2 ? 4 : kNutationTermCount, directDpsi, directDeps);
      EXPECT_NEAR(dpsi, directDpsi, 5e-5) << jd << " level " << level;
      EXPECT_NEAR(deps, directDeps, 5e-5) << jd << " level " << level;
    }
  }
}

TEST(PrecessTest, CheckValuesFromJ2000To2448440_5) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {{1.0, 0.0, 0.0}, {0.9999978527, -0.0019006195, -0.0008259408}},
      {{0.0, 0.0, 1.0}, {0.0008259408, -0.0000007849, 0.9999996589}},
  };
  for (std::int16_t level : {1, 2}) {
    for (const Case& c : cases) {
      Fixture f(level);
      Vector3 out{};
      f.rotations.Precess(j2000, c.in, 2448440.5, out, f.accuracy);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 5e-11) << "component " << i;
    }
  }
}

TEST(PrecessTest, EqualDatesLeaveTheVectorUnchanged) {
  Fixture f(1);
  const Vector3 v{0.3, -0.4, 0.5};
  Vector3 out{};
  f.rotations.Precess(2448440.5, v, 2448440.5, out, f.accuracy);
  EXPECT_EQ(out, v);
}

TEST(PrecessTest, MatrixReuse) {
  const Vector3 v{0.6, 0.0, 0.8};
  const double d = 2448440.5;
  auto fresh = [&](std::int16_t level, double toDate) {
    Fixture f(level);
    Vector3 out{};
    f.rotations.Precess(j2000, v, toDate, out, f.accuracy);
    return out;
  };

  // Full accuracy: a date half a day on builds a new matrix.
  {
    Fixture f(1);
    Vector3 first{}, second{};
    f.rotations.Precess(j2000, v, d, first, f.accuracy);
    f.rotations.Precess(j2000, v, d + 0.5, second, f.accuracy);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, fresh(1, d + 0.5));
  }
  // Reduced accuracy: the matrix of d serves every date less than a day from d, and only those.
  {
    Fixture f(2);
    Vector3 first{}, later{};
    f.rotations.Precess(j2000, v, d, first, f.accuracy);
    for (double offset : {0.5, 0.9, -0.9}) {
      f.rotations.Precess(j2000, v, d + offset, later, f.accuracy);
      EXPECT_EQ(later, first) << offset;
    }
    f.rotations.Precess(j2000, v, d + 1.2, later, f.accuracy);
    EXPECT_EQ(later, fresh(2, d + 1.2));
    EXPECT_NE(later, first);
    // The new matrix is now the one kept: d + 0.5 is within a day of d + 1.2.
    f.rotations.Precess(j2000, v, d + 0.5, first, f.accuracy);
    EXPECT_EQ(first, later);
    // The starting date counts the same way.
    Vector3 otherStart{};
    f.rotations.Precess(j2000 + 0.6, v, d + 1.2, otherStart, f.accuracy);
    EXPECT_EQ(otherStart, later);
    f.rotations.Precess(j2000 + 1.5, v, d + 1.2, otherStart, f.accuracy);
    EXPECT_NE(otherStart, later);
  }
}

// Rotation matrices about the x and z axes (the frame turned by angle, vectors fixed).
Matrix3 AboutX(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {{{1.0, 0.0, 0.0}, {0.0, c, s}, {0.0, -s, c}}};
}
Matrix3 AboutZ(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0.0}, {-s, c, 0.0}, {0.0, 0.0, 1.0}}};
}
Vector3 Apply(const Matrix3& m, const Vector3& v) {
  return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

TEST(NutateTest, IsTheRotationFromMeanToTrueEquator) {
  // Mean equator -> ecliptic (eps0), along the ecliptic by dpsi, ecliptic -> true equator (eps).
  const Vector3 vectors[] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, {0.2, -0.7, 0.4}};
  for (std::int16_t level : {1, 2}) {
    const double date = 2448440.5;
    const double t = CenturiesFromJ2000(date);
    double dpsi = 0.0, deps = 0.0;
    NutationAngles(t, AccuracyOf(level), dpsi, deps);
    const double eps0 = MeanObliquity(t) / arcsecondsPerRadian;
    const double eps = eps0 + deps / arcsecondsPerRadian;
    for (const Vector3& v : vectors) {
      Fixture f(level);
      Vector3 out{};
      f.rotations.Nutate(date, v, out, f.accuracy);
      const Vector3 expected =
          Apply(AboutX(-eps), Apply(AboutZ(-dpsi / arcsecondsPerRadian), Apply(AboutX(eps0), v)));
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], expected[i], 1e-14) << "level " << level;
    }
  }
}

TEST(NutateTest, MatrixReuse) {
  const Vector3 v{0.0, 0.6, 0.8};
  const double d = 2448440.5;
  auto fresh = [&](std::int16_t level, double date) {
    Fixture f(level);
    Vector3 out{};
    f.rotations.Nutate(date, v, out, f.accuracy);
    return out;
  };
  // Full accuracy always rebuilds.
  {
    Fixture f(1);
    Vector3 first{}, second{};
    f.rotations.Nutate(d, v, first, f.accuracy);
    f.rotations.Nutate(d + 0.5, v, second, f.accuracy);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, fresh(1, d + 0.5));
  }
  // Reduced accuracy reuses the matrix for dates less than a day from the one it was built for.
  {
    Fixture f(2);
    Vector3 first{}, later{};
    f.rotations.Nutate(d, v, first, f.accuracy);
    f.rotations.Nutate(d + 0.5, v, later, f.accuracy);
    EXPECT_EQ(later, first);
    f.rotations.Nutate(d + 1.0, v, later, f.accuracy);
    EXPECT_EQ(later, fresh(2, d + 1.0));
    EXPECT_NE(later, first);
  }
}

}  // namespace
}  // namespace deskeph::ephemeris
