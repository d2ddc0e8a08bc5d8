#include "events/EventSearch.h"

#include <cmath>
#include <utility>

namespace deskeph::events {

namespace {

// The sample times of the window: start, start + step, ..., and end itself.
std::vector<double> SampleTimes(const SearchWindow& window) {
  std::vector<double> times;
  if (!(window.end >= window.start) || !(window.step > 0.0)) return times;
  const double count = std::ceil((window.end - window.start) / window.step);
  // A window of more than ten million samples is a caller's mistake, not a search.
  if (!(count < 1.0e7)) return times;
  const auto n = static_cast<long>(count);
  times.reserve(static_cast<std::size_t>(n) + 1);
  for (long i = 0; i < n; ++i) times.push_back(window.start + static_cast<double>(i) * window.step);
  times.push_back(window.end);
  return times;
}

}  // namespace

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

std::vector<Crossing> FindCrossings(const TimeFunction& f, const SearchWindow& window, double maxJump) {
  std::vector<Crossing> found;
  const std::vector<double> times = SampleTimes(window);
  std::vector<double> values;
  values.reserve(times.size());
  for (double time : times) values.push_back(f(time));
  const std::size_t n = times.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double value = values[i];
    if (std::isnan(value)) continue;
    if (value == 0.0) {
      // A zero on a sample: a crossing when the nearest samples beside it differ in sign, or
      // when it is an end of the window and the function leaves zero on the inside.
      const bool hasBefore = i > 0 && !std::isnan(values[i - 1]) && values[i - 1] != 0.0;
      const bool hasAfter = i + 1 < n && !std::isnan(values[i + 1]) && values[i + 1] != 0.0;
      if (hasBefore && hasAfter) {
        if ((values[i - 1] > 0.0) != (values[i + 1] > 0.0)) found.push_back({times[i], values[i + 1] > 0.0});
      } else if (hasAfter && i == 0) {
        found.push_back({times[i], values[i + 1] > 0.0});
      } else if (hasBefore && i + 1 == n) {
        found.push_back({times[i], values[i - 1] < 0.0});
      }
      continue;
    }
    if (i == 0) continue;
    const double previous = values[i - 1];
    if (std::isnan(previous) || previous == 0.0 || (previous > 0.0) == (value > 0.0)) continue;
    if (!(std::fabs(value - previous) <= maxJump)) continue;
    const double root = RefineZero(f, times[i - 1], times[i], previous, value, window.tolerance);
    if (!std::isnan(root)) found.push_back({root, value > 0.0});
  }
  return found;
}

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

// The sample times of FindCrossings (start + i step) with one more at either end, and f at each;
// false for a window without samples.
bool SampleWithMargins(const TimeFunction& f, const SearchWindow& window, std::vector<double>& times,
                       std::vector<double>& values) {
  times = SampleTimes(window);
  if (times.empty()) return false;
  times.insert(times.begin(), window.start - window.step);
  times.push_back(window.end + window.step);
  values.clear();
  values.reserve(times.size());
  for (double time : times) values.push_back(f(time));
  return true;
}

}  // namespace

std::vector<Turn> FindSampledTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                   double period) {
  std::vector<Turn> turns;
  std::vector<double> times;
  std::vector<double> values;
  if (!SampleWithMargins(f, window, times, values)) return turns;
  const TimeFunction rate = RateOf(f, derivativeStep, period);
  for (std::size_t i = 1; i + 1 < times.size(); ++i) {
    const double before = Difference(values[i - 1], values[i], period);
    const double after = Difference(values[i], values[i + 1], period);
    if (std::isnan(before) || std::isnan(after) || (before > 0.0) == (after > 0.0)) continue;
    // By the mean value theorem the rate has the sign of each difference somewhere in its step;
    // with one turn in the two steps it has those signs at their outer ends.
    const double a = times[i - 1];
    const double b = times[i + 1];
    const double ra = rate(a);
    const double rb = rate(b);
    if (std::isnan(ra) || std::isnan(rb) || (ra > 0.0 && rb > 0.0) || (ra < 0.0 && rb < 0.0)) continue;
    const double root = RefineZero(rate, a, b, ra, rb, window.tolerance);
    if (std::isnan(root) || root < window.start || root > window.end) continue;
    turns.push_back({root, before > 0.0, f(root)});
  }
  return turns;
}

std::vector<Crossing> FindGrazes(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                 double nearZero) {
  std::vector<Crossing> found;
  std::vector<double> times;
  std::vector<double> values;
  if (!SampleWithMargins(f, window, times, values)) return found;
  const TimeFunction rate = RateOf(f, derivativeStep, 0.0);
  for (std::size_t i = 1; i + 1 < times.size(); ++i) {
    const double v0 = values[i - 1];
    const double v1 = values[i];
    const double v2 = values[i + 1];
    if (std::isnan(v0) || std::isnan(v1) || std::isnan(v2)) continue;
    if (!((v0 > 0.0 && v1 > 0.0 && v2 > 0.0) || (v0 < 0.0 && v1 < 0.0 && v2 < 0.0))) continue;
    if (!(std::fmin(std::fabs(v0), std::fmin(std::fabs(v1), std::fabs(v2))) < nearZero)) continue;
    // Turning towards zero and back: the samples approach zero, then leave it.
    if (((v1 - v0) > 0.0) == ((v2 - v1) > 0.0) || ((v1 - v0) > 0.0) != (v0 < 0.0)) continue;
    const double a = times[i - 1];
    const double b = times[i + 1];
    const double ra = rate(a);
    const double rb = rate(b);
    if (std::isnan(ra) || std::isnan(rb) || (ra > 0.0) == (rb > 0.0)) continue;
    const double turn = RefineZero(rate, a, b, ra, rb, window.tolerance);
    const double vt = std::isnan(turn) ? turn : f(turn);
    if (std::isnan(vt) || vt == 0.0 || (vt > 0.0) == (v1 > 0.0)) continue;
    const double first = RefineZero(f, a, turn, v0, vt, window.tolerance);
    const double second = RefineZero(f, turn, b, vt, v2, window.tolerance);
    if (!std::isnan(first) && first >= window.start && first <= window.end) found.push_back({first, vt > v0});
    if (!std::isnan(second) && second >= window.start && second <= window.end) found.push_back({second, v2 > vt});
  }
  return found;
}

std::vector<Turn> FindTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep, double period) {
  const TimeFunction rate = RateOf(f, derivativeStep, period);
  std::vector<Turn> turns;
  for (const Crossing& crossing : FindCrossings(rate, window)) {
    // The rate falls through zero at a maximum.
    turns.push_back({crossing.jd, !crossing.rising, f(crossing.jd)});
  }
  return turns;
}

}  // namespace deskeph::events
