#include "events/EventSearch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace deskeph::events {

namespace {

// The difference b - a, for an angle of the given period (0: none) reduced into (-period/2, period/2].
double Difference(double a, double b, double period) {
  double difference = b - a;
  if (period > 0.0) difference -= period * std::ceil(difference / period - 0.5);
  return difference;
}

TimeFunction RateOf(const TimeFunction& f, double h, double period) {
  return [&f, h, period](double jd) { return Difference(f(jd - h), f(jd + h), period) / (2.0 * h); };
}

bool Computed(double value) { return !std::isnan(value); }

// The rule for a sample exactly zero: values[i] == 0 is a zero on the sample when the nearest
// samples beside it have opposite signs, or when it is the first (last) of the n samples and the
// function leaves zero on the inside. rising tells which way.
bool ZeroOnSample(const std::vector<double>& values, std::size_t i, std::size_t n, bool& rising) {
  if (values[i] != 0.0) return false;
  const bool hasBefore = i > 0 && Computed(values[i - 1]) && values[i - 1] != 0.0;
  const bool hasAfter = i + 1 < n && Computed(values[i + 1]) && values[i + 1] != 0.0;
  if (hasBefore && hasAfter) {
    rising = values[i + 1] > 0.0;
    return (values[i - 1] > 0.0) != rising;
  }
  if (hasAfter && i == 0) {
    rising = values[i + 1] > 0.0;
    return true;
  }
  if (hasBefore && i + 1 == n) {
    rising = values[i - 1] < 0.0;
    return true;
  }
  return false;
}

// A zero strictly inside the step between two samples: both computed, neither zero, of opposite
// signs, and not farther apart than maxJump. (Every comparison with NaN is false.)
bool SignChange(double previous, double value, double maxJump) {
  if (!((previous < 0.0 && value > 0.0) || (previous > 0.0 && value < 0.0))) return false;
  return std::fabs(value - previous) <= maxJump;
}

bool Inside(double jd, const SearchWindow& window) { return jd >= window.start && jd <= window.end; }

// The graze rule: around sample i the samples keep one sign and turn toward zero and back, one
// of them within nearZero of it; the turn between the outer two is refined and, where f has the
// other sign there, the zero on either side of it. Adds them to found.
void GrazeAround(const TimeFunction& f, const std::vector<double>& times, const std::vector<double>& values,
                 std::size_t i, const SearchWindow& window, const ZeroRule& rule, std::vector<Crossing>& found) {
  const double v1 = values[i];
  // Turning toward zero, the middle sample is the nearest to it: most samples end here.
  if (!(std::fabs(v1) < rule.nearZero)) return;
  const double v0 = values[i - 1];
  const double v2 = values[i + 1];
  if (!Computed(v0) || !Computed(v2)) return;
  if (!((v0 > 0.0 && v1 > 0.0 && v2 > 0.0) || (v0 < 0.0 && v1 < 0.0 && v2 < 0.0))) return;
  // Turning towards zero and back: the samples approach zero, then leave it.
  if (((v1 - v0) > 0.0) == ((v2 - v1) > 0.0) || ((v1 - v0) > 0.0) != (v0 < 0.0)) return;
  const double a = times[i - 1];
  const double b = times[i + 1];
  // The rate is computed no nearer the edges of what can be computed than derivativeStep.
  const double turnFrom = std::max(a, window.first + rule.derivativeStep);
  const double turnTo = std::min(b, window.last - rule.derivativeStep);
  if (!(turnFrom < turnTo)) return;
  const std::optional<Turn> turn = TurnBetween(f, turnFrom, turnTo, rule.derivativeStep, window.tolerance);
  if (!turn) return;
  const double vt = turn->value;
  if (!Computed(vt) || vt == 0.0 || (vt > 0.0) == (v1 > 0.0)) return;
  const double first = RefineZero(f, a, turn->jd, v0, vt, window.tolerance);
  const double second = RefineZero(f, turn->jd, b, vt, v2, window.tolerance);
  if (Computed(first) && Inside(first, window)) found.push_back({first, vt > v0});
  if (Computed(second) && Inside(second, window)) found.push_back({second, v2 > vt});
}

}  // namespace

std::vector<double> SampleTimes(const SearchWindow& window, bool margins) {
  std::vector<double> times;
  if (!(window.end >= window.start) || !(window.step > 0.0)) return times;
  const double count = std::ceil((window.end - window.start) / window.step);
  // A window of more than ten million samples is a caller's mistake, not a search.
  if (!(count < 1.0e7)) return times;
  const auto n = static_cast<long>(count);
  times.reserve(static_cast<std::size_t>(n) + 3);
  const double before = std::max(window.start - window.step, window.first);
  if (margins && before < window.start) times.push_back(before);
  for (long i = 0; i < n; ++i) times.push_back(window.start + static_cast<double>(i) * window.step);
  times.push_back(window.end);
  const double after = std::min(window.end + window.step, window.last);
  if (margins && after > window.end) times.push_back(after);
  return times;
}

Samples Sample(const TimeFunction& f, std::vector<double> times) {
  Samples samples;
  samples.values.reserve(times.size());
  for (double time : times) samples.values.push_back(f(time));
  samples.times = std::move(times);
  return samples;
}

double RefineZero(const TimeFunction& f, double a, double b, double fa, double fb, double tolerance) {
  if (fa == 0.0) return a;
  if (fb == 0.0) return b;
  // Brent (1973), "Algorithms for Minimization without Derivatives", chapter 4: b is the best
  // estimate, a the previous one, c the point that keeps the zero bracketed with b.
  double c = a;
  double fc = fa;
  double d = b - a;
  double e = d;
  for (int iteration = 0; iteration < 200; ++iteration) {
    if ((fb > 0.0) == (fc > 0.0)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2.0 * 1.0e-16 * std::fabs(b) + 0.5 * tolerance;
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol || fb == 0.0) return b;
    if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
      d = m;  // bisection
      e = m;
    } else {
      double p;
      double q;
      const double s = fb / fa;
      if (a == c) {
        p = 2.0 * m * s;  // secant
        q = 1.0 - s;
      } else {
        const double qa = fa / fc;  // inverse quadratic interpolation
        const double r = fb / fc;
        p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) {
        q = -q;
      } else {
        p = -p;
      }
      if (2.0 * p < 3.0 * m * q - std::fabs(tol * q) && p < std::fabs(0.5 * e * q)) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (m > 0.0 ? tol : -tol);
    fb = f(b);
    if (std::isnan(fb)) return std::nan("");
  }
  return b;
}

std::vector<Crossing> ZerosOf(const TimeFunction& f, const Samples& samples, const SearchWindow& window,
                              const ZeroRule& rule) {
  return ZerosOf(f, samples.times, samples.values, window, rule);
}

std::vector<Crossing> ZerosOf(const TimeFunction& f, const std::vector<double>& times,
                              const std::vector<double>& values, const SearchWindow& window, const ZeroRule& rule) {
  std::vector<Crossing> found;
  const std::size_t n = std::min(times.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    bool rising = false;
    if (values[i] == 0.0) {
      if (ZeroOnSample(values, i, n, rising) && Inside(times[i], window)) found.push_back({times[i], rising});
    } else if (i > 0 && SignChange(values[i - 1], values[i], rule.maxJump)) {
      const double root = RefineZero(f, times[i - 1], times[i], values[i - 1], values[i], window.tolerance);
      if (Computed(root) && Inside(root, window)) found.push_back({root, values[i] > 0.0});
    }
    if (rule.nearZero > 0.0 && i > 0 && i + 1 < n) GrazeAround(f, times, values, i, window, rule, found);
  }
  const auto earlier = [](const Crossing& a, const Crossing& b) { return a.jd < b.jd; };
  if (!std::is_sorted(found.begin(), found.end(), earlier)) std::stable_sort(found.begin(), found.end(), earlier);
  return found;
}

std::optional<Turn> TurnBetween(const TimeFunction& f, double a, double b, double derivativeStep, double tolerance,
                                double period) {
  const TimeFunction rate = RateOf(f, derivativeStep, period);
  const double ra = rate(a);
  const double rb = rate(b);
  if (!Computed(ra) || !Computed(rb) || (ra > 0.0 && rb > 0.0) || (ra < 0.0 && rb < 0.0)) return std::nullopt;
  const double root = RefineZero(rate, a, b, ra, rb, tolerance);
  if (!Computed(root)) return std::nullopt;
  // The rate falls through zero at a maximum.
  const bool maximum = (b > a) == (ra > 0.0 || rb < 0.0);
  return Turn{root, maximum, f(root)};
}

std::vector<Turn> TurnsOf(const TimeFunction& f, const Samples& samples, const SearchWindow& window,
                          double derivativeStep, double period) {
  std::vector<Turn> turns;
  const std::size_t n = std::min(samples.times.size(), samples.values.size());
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double before = Difference(samples.values[i - 1], samples.values[i], period);
    const double after = Difference(samples.values[i], samples.values[i + 1], period);
    if (!Computed(before) || !Computed(after) || (before > 0.0) == (after > 0.0)) continue;
    // By the mean value theorem the rate has the sign of each difference somewhere in its step;
    // with one turn in the two steps it has those signs at their outer ends.
    // Its rate is computed no nearer the edges of what can be computed than derivativeStep.
    const double a = std::max(samples.times[i - 1], window.first + derivativeStep);
    const double b = std::min(samples.times[i + 1], window.last - derivativeStep);
    if (!(a < b)) continue;
    const std::optional<Turn> turn = TurnBetween(f, a, b, derivativeStep, window.tolerance, period);
    if (!turn || !Inside(turn->jd, window)) continue;
    turns.push_back({turn->jd, before > 0.0, turn->value});
  }
  // Where a margin could not be taken (the window reaches the edge of what can be computed), a
  // turn in the first or last step is bracketed by the rates at its two ends instead.
  if (n >= 2 && samples.times[0] >= window.start && window.first > window.start - window.step) {
    const double a = std::max(samples.times[0], window.first + derivativeStep);
    const std::optional<Turn> turn = a < samples.times[1] ? TurnBetween(f, a, samples.times[1], derivativeStep,
                                                                        window.tolerance, period)
                                                          : std::nullopt;
    if (turn && Inside(turn->jd, window) && (turns.empty() || turns.front().jd > samples.times[1])) {
      turns.insert(turns.begin(), *turn);
    }
  }
  if (n >= 2 && samples.times[n - 1] <= window.end && window.last < window.end + window.step) {
    const double b = std::min(samples.times[n - 1], window.last - derivativeStep);
    const std::optional<Turn> turn = samples.times[n - 2] < b ? TurnBetween(f, samples.times[n - 2], b,
                                                                            derivativeStep, window.tolerance, period)
                                                              : std::nullopt;
    if (turn && Inside(turn->jd, window) && (turns.empty() || turns.back().jd < samples.times[n - 2])) {
      turns.push_back(*turn);
    }
  }
  return turns;
}

std::optional<double> FirstZero(const TimeFunction& f, double from, double to, double step, double tolerance,
                                bool& undefined) {
  const double direction = to >= from ? 1.0 : -1.0;
  const double limit = std::fabs(to - from);
  std::vector<double> times{from};
  std::vector<double> values{f(from)};
  if (!Computed(values[0])) {
    undefined = true;
    return std::nullopt;
  }
  bool rising = false;
  for (double travelled = step; travelled <= limit + step / 2.0; travelled += step) {
    const double b = from + direction * travelled;
    const double fb = f(b);
    if (!Computed(fb)) {
      undefined = true;
      return std::nullopt;
    }
    times.push_back(b);
    values.push_back(fb);
    const std::size_t k = values.size() - 1;
    if (ZeroOnSample(values, k - 1, k + 1, rising)) return times[k - 1];
    if (SignChange(values[k - 1], fb, std::numeric_limits<double>::infinity())) {
      return RefineZero(f, times[k - 1], b, values[k - 1], fb, tolerance);
    }
  }
  if (ZeroOnSample(values, values.size() - 1, values.size(), rising)) return times.back();
  return std::nullopt;
}

std::vector<Crossing> FindCrossings(const TimeFunction& f, const SearchWindow& window, double maxJump) {
  ZeroRule rule;
  rule.maxJump = maxJump;
  return ZerosOf(f, Sample(f, SampleTimes(window)), window, rule);
}

std::vector<Turn> FindSampledTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                   double period) {
  return TurnsOf(f, Sample(f, SampleTimes(window, true)), window, derivativeStep, period);
}

}  // namespace deskeph::events
