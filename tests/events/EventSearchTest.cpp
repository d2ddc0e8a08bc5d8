#include "events/EventSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace deskeph::events {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSecond = 1.0 / 86400.0;

// sin(2 pi (t - t0) / period): zeros at t0 + k period / 2, maxima at t0 + period / 4 + k period.
TimeFunction Sine(double t0, double period) {
  return [t0, period](double t) { return std::sin(2.0 * kPi * (t - t0) / period); };
}

TEST(EventSearch, FindsEveryZeroOfASineToATenthOfASecond) {
  const double t0 = 2448257.123456;
  const double period = 29.53;
  const SearchWindow window{2448250.0, 2448615.0, 1.0};
  const std::vector<Crossing> found = FindCrossings(Sine(t0, period), window);
  int expected = 0;
  for (int k = -2; k < 40; ++k) {
    const double root = t0 + k * period / 2.0;
    if (root >= window.start && root <= window.end) ++expected;
  }
  ASSERT_EQ(static_cast<int>(found.size()), expected);
  for (const Crossing& crossing : found) {
    const double k = std::round((crossing.jd - t0) / (period / 2.0));
    EXPECT_NEAR(crossing.jd, t0 + k * period / 2.0, 0.1 * kSecond);
    // Rising at even k: sin goes from - to + there.
    EXPECT_EQ(crossing.rising, static_cast<long>(k) % 2 == 0) << crossing.jd;
  }
}

TEST(EventSearch, ZerosAtTheWindowEdgesAndOnASampleAreFoundOnce) {
  // A triangle wave with zeros exactly at t = 2.5, 7.5, 12.5, 17.5 (rising, falling, ...), so
  // that a sample can fall on a zero.
  const TimeFunction triangle = [](double t) { return 2.5 - std::fabs(std::fmod(t, 10.0) - 5.0); };
  struct Case {
    const char* name;
    double start, end, step;
    int expected;
  };
  const Case cases[] = {
      {"zero at start, one on a sample", 2.5, 9.0, 1.0, 2},
      {"zero at end", 1.0, 7.5, 1.0, 2},
      {"both ends", 2.5, 17.5, 0.7, 4},
      {"uneven last step", 1.0, 15.0, 4.0, 3},  // samples 1, 5, 9, 13, 15
      {"a window of one instant", 7.5, 7.5, 1.0, 0},
      {"an empty window", 9.0, 1.0, 1.0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Crossing> found = FindCrossings(triangle, SearchWindow{c.start, c.end, c.step});
    EXPECT_EQ(static_cast<int>(found.size()), c.expected) << c.name;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const double k = std::round((found[i].jd - 2.5) / 5.0);
      EXPECT_NEAR(found[i].jd, 2.5 + 5.0 * k, 0.1 * kSecond) << c.name;
      EXPECT_EQ(found[i].rising, static_cast<long>(k) % 2 == 0) << c.name << " at " << found[i].jd;
    }
  }
}

TEST(EventSearch, TheJumpOfAReducedAngleIsNoZero) {
  // An angle that grows 12 degrees a day, reduced to (-180, 180]: zero at t = 3 (mod 30).
  const TimeFunction angle = [](double t) {
    double a = std::fmod(12.0 * (t - 3.0), 360.0);
    if (a > 180.0) a -= 360.0;
    if (a <= -180.0) a += 360.0;
    return a;
  };
  const std::vector<Crossing> found = FindCrossings(angle, SearchWindow{0.0, 60.0, 1.0}, 180.0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0].jd, 3.0, 0.1 * kSecond);
  EXPECT_NEAR(found[1].jd, 33.0, 0.1 * kSecond);
  EXPECT_TRUE(found[0].rising);
  // Without the limit the jumps at t = 18 and 48 count as well.
  EXPECT_EQ(FindCrossings(angle, SearchWindow{0.0, 60.0, 1.0}).size(), 4u);
}

TEST(EventSearch, SamplesThatCannotBeComputedBracketNothing) {
  const TimeFunction holed = [](double t) {
    return t > 4.0 && t < 6.0 ? std::numeric_limits<double>::quiet_NaN() : std::sin(2.0 * kPi * t / 10.0);
  };
  // Zeros at 0 (start), 5 (inside the hole), 10.
  const std::vector<Crossing> found = FindCrossings(holed, SearchWindow{0.0, 12.0, 1.0});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0].jd, 0.0, 0.1 * kSecond);
  EXPECT_NEAR(found[1].jd, 10.0, 0.1 * kSecond);
}

TEST(EventSearch, TurningPointsAreMaximaAndMinimaWithTheirValues) {
  // 1 + 0.0167 cos(2 pi (t - 3) / 365.25): a minimum a half-year after the maximum at t = 3,
  // as flat as the Earth's distance from the Sun.
  const TimeFunction distance = [](double t) { return 1.0 + 0.0167 * std::cos(2.0 * kPi * (t - 3.0) / 365.25); };
  const std::vector<Turn> turns = FindSampledTurns(distance, SearchWindow{-10.0, 400.0, 5.0}, 1.0 / 1440.0);
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_TRUE(turns[0].maximum);
  EXPECT_FALSE(turns[1].maximum);
  EXPECT_TRUE(turns[2].maximum);
  EXPECT_NEAR(turns[0].jd, 3.0, 1.0 / 1440.0);
  EXPECT_NEAR(turns[1].jd, 3.0 + 365.25 / 2.0, 1.0 / 1440.0);
  EXPECT_NEAR(turns[2].jd, 3.0 + 365.25, 1.0 / 1440.0);
  EXPECT_NEAR(turns[1].value, 1.0 - 0.0167, 1e-12);
}

TEST(EventSearch, TurnsOfAnAngleIgnoreItsWrap) {
  // A longitude that goes forward, stops at t = 20, goes back, and wraps through 360 on the way.
  const TimeFunction longitude = [](double t) {
    const double l = 350.0 + 2.0 * t - 0.05 * t * t;
    return std::fmod(l, 360.0);
  };
  // A rate taken over half a day, so that the samples at t = 6 and 34 straddle the wraps.
  const std::vector<Turn> turns = FindSampledTurns(longitude, SearchWindow{0.0, 40.0, 1.0}, 0.5, 360.0);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_TRUE(turns[0].maximum);
  EXPECT_NEAR(turns[0].jd, 20.0, 1.0 / 1440.0);
  // Taken as a plain function, the wraps near t = 5.9 and 34.1 are turns as well.
  EXPECT_GT(FindSampledTurns(longitude, SearchWindow{0.0, 40.0, 1.0}, 0.5).size(), 1u);
}

// Two zeros in one step, where the function turns near zero between samples of one sign: the
// crossings of the samples miss them, the grazes find both, once; a turn that stays clear of zero,
// or one farther from zero than asked about, gives none.
TEST(EventSearch, TwoZerosInOneStepAreFoundAsAGraze) {
  struct Case {
    double depth;      // f = 0.02 (t - 10.3)^2 - depth: zeros at 10.3 -+ sqrt(50 depth) when depth > 0
    double nearZero;
    std::size_t zeros;
  };
  const Case cases[] = {{0.01, 1.0, 2}, {0.05, 1.0, 2}, {-0.01, 1.0, 0}, {0.01, 1e-3, 0}};
  for (const Case& c : cases) {
    const TimeFunction f = [&c](double t) { return 0.02 * (t - 10.3) * (t - 10.3) - c.depth; };
    const SearchWindow window{0.0, 40.0, 4.0};
    EXPECT_TRUE(FindCrossings(f, window).empty()) << c.depth;
    ZeroRule rule;
    rule.nearZero = c.nearZero;
    rule.derivativeStep = 0.01;
    const std::vector<Crossing> grazes = ZerosOf(f, Sample(f, SampleTimes(window, true)), window, rule);
    ASSERT_EQ(grazes.size(), c.zeros) << c.depth << " " << c.nearZero;
    if (c.zeros == 2) {
      EXPECT_NEAR(grazes[0].jd, 10.3 - std::sqrt(50.0 * c.depth), 0.1 * kSecond);
      EXPECT_FALSE(grazes[0].rising);
      EXPECT_NEAR(grazes[1].jd, 10.3 + std::sqrt(50.0 * c.depth), 0.1 * kSecond);
      EXPECT_TRUE(grazes[1].rising);
    }
  }
}

// Sampled turns: each turn of a periodic signal once, within the window only, at a step of a
// quarter of the spacing of the turns; the first and last day of the window included.
TEST(EventSearch, SampledTurnsAreTheTurnsOfTheFunction) {
  const TimeFunction f = Sine(0.3, 20.0);  // maxima at 5.3 + 20 k, minima at 15.3 + 20 k
  const std::vector<Turn> turns = FindSampledTurns(f, SearchWindow{5.0, 95.5, 2.5, kSecond}, 1.0e-3);
  ASSERT_EQ(turns.size(), 10u);
  for (std::size_t k = 0; k < turns.size(); ++k) {
    EXPECT_NEAR(turns[k].jd, 5.3 + 10.0 * static_cast<double>(k), 2.0 * kSecond) << k;
    EXPECT_EQ(turns[k].maximum, k % 2 == 0) << k;
  }
  EXPECT_EQ(FindSampledTurns(f, SearchWindow{5.4, 15.2, 2.5, kSecond}, 1.0e-3).size(), 0u);
}

// The walk out from an instant: the first zero met either way, none within the limit, a zero on a
// sample, and a sample that cannot be computed before any zero.
TEST(EventSearch, FirstZeroIsTheNearestZeroOnTheWay) {
  const TimeFunction f = [](double t) { return std::cos(2.0 * kPi * t / 10.0); };  // zeros at 2.5 + 5 k
  const TimeFunction holed = [&f](double t) {
    return t > 4.0 && t < 6.0 ? std::numeric_limits<double>::quiet_NaN() : f(t);
  };
  // Zeros exactly at 2.5 and 7.5, so that a sample can fall on one.
  const TimeFunction triangle = [](double t) { return 2.5 - std::fabs(std::fmod(t, 10.0) - 5.0); };
  struct Case {
    const char* name;
    TimeFunction g;
    double from, to, step;
    double expected;  // NaN: none
    bool undefined;
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"forward", f, 0.1, 4.0, 0.3, 2.5, false},
      {"backward", f, 5.2, 0.0, 0.3, 2.5, false},
      {"backward past a zero farther off", f, 9.0, 0.0, 0.25, 7.5, false},
      {"none within the limit", f, 0.1, 2.0, 0.3, none, false},
      {"a zero on a sample", triangle, 0.5, 4.0, 0.5, 2.5, false},
      {"a hole before the zero", holed, 3.0, 9.0, 0.5, none, true},
      {"a hole beyond it", holed, 1.0, 9.0, 0.5, 2.5, false},
  };
  for (const Case& c : cases) {
    bool undefined = false;
    const std::optional<double> zero = FirstZero(c.g, c.from, c.to, c.step, kDefaultTolerance, undefined);
    EXPECT_EQ(undefined, c.undefined) << c.name;
    if (std::isnan(c.expected)) {
      EXPECT_FALSE(zero.has_value()) << c.name;
    } else {
      ASSERT_TRUE(zero.has_value()) << c.name;
      EXPECT_NEAR(*zero, c.expected, 0.1 * kSecond) << c.name;
    }
  }
}

// One turn refined in a bracket, either way in time; none where the bracket holds no turn or two.
TEST(EventSearch, TurnBetweenFindsTheOneTurnOfABracket) {
  const TimeFunction f = Sine(0.0, 20.0);  // maxima at 5 + 20 k, minima at 15 + 20 k
  struct Case {
    double a, b;
    bool found;
    double jd;
    bool maximum;
  };
  const Case cases[] = {
      {3.0, 8.0, true, 5.0, true},     {8.0, 3.0, true, 5.0, true},    {12.0, 16.0, true, 15.0, false},
      {16.0, 12.0, true, 15.0, false}, {6.0, 14.0, false, 0.0, false}, {3.0, 17.0, false, 0.0, false},
  };
  for (const Case& c : cases) {
    const std::optional<Turn> turn = TurnBetween(f, c.a, c.b, 1.0e-3, kSecond);
    ASSERT_EQ(turn.has_value(), c.found) << c.a << " " << c.b;
    if (!c.found) continue;
    EXPECT_NEAR(turn->jd, c.jd, 2.0 * kSecond) << c.a << " " << c.b;
    EXPECT_EQ(turn->maximum, c.maximum) << c.a << " " << c.b;
    EXPECT_NEAR(turn->value, c.maximum ? 1.0 : -1.0, 1e-9);
  }
}

// Samples taken once and read for several levels give what sampling each level anew gives.
TEST(EventSearch, SamplesReadForSeveralLevels) {
  const TimeFunction f = Sine(0.7, 13.0);
  const SearchWindow window{0.0, 60.0, 1.0};
  const Samples samples = Sample(f, SampleTimes(window, true));
  for (double level : {-0.9, -0.3, 0.0, 0.5, 0.99}) {
    Samples shifted = samples;
    for (double& v : shifted.values) v -= level;
    const TimeFunction g = [&f, level](double t) { return f(t) - level; };
    const std::vector<Crossing> once = ZerosOf(g, shifted, window);
    const std::vector<Crossing> anew = FindCrossings(g, window);
    ASSERT_EQ(once.size(), anew.size()) << level;
    for (std::size_t i = 0; i < once.size(); ++i) {
      EXPECT_NEAR(once[i].jd, anew[i].jd, 0.1 * kSecond) << level;
      EXPECT_EQ(once[i].rising, anew[i].rising) << level;
    }
  }
}

}  // namespace
}  // namespace deskeph::events
