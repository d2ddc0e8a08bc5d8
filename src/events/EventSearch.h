// The event search: the instants where a smooth function of time crosses zero or turns.
//
// It knows nothing of astronomy. A caller hands it a function of the TDT Julian date and a
// sampling step short enough that the function cannot cross zero twice (or turn twice) between
// two samples; the search brackets each sign change of the samples and refines it with Brent's
// method. Each kind of event is one such function (the Moon's longitude minus the Sun's, less
// 90 degrees; the altitude of an upper limb plus 34 arcminutes; ...).
#pragma once

#include <functional>
#include <limits>
#include <vector>

namespace deskeph::events {

// A function of the TDT Julian date. NaN where it cannot be computed (outside the ephemeris span):
// no event is bracketed across such a sample.
using TimeFunction = std::function<double(double jd)>;

// 0.1 s of time, in days: how closely every instant is refined.
inline constexpr double kDefaultTolerance = 0.1 / 86400.0;

struct SearchWindow {
  double start = 0.0;  // TDT Julian dates, start <= end; events at either end are found
  double end = 0.0;
  double step = 1.0;   // days between samples; at most one event between two samples
  double tolerance = kDefaultTolerance;
};

// A zero of the function: rising when it goes from negative to positive.
struct Crossing {
  double jd = 0.0;
  bool rising = false;
};

// Every zero of f in the window, in time order. For an angle reduced to (-180, 180] the jump at
// +-180 is not a zero: give maxJump (for example 180), and a bracket whose two samples differ by
// more than that is passed over.
std::vector<Crossing> FindCrossings(const TimeFunction& f, const SearchWindow& window,
                                    double maxJump = std::numeric_limits<double>::infinity());

// A turning point of the function: a maximum or a minimum, with the value there.
struct Turn {
  double jd = 0.0;
  bool maximum = false;
  double value = 0.0;
};

// Every turning point of f in the window, in time order: the zeros of its rate, taken by central
// differences over derivativeStep days. For an angle give its period (360): each difference is
// then reduced into (-period/2, period/2], so the jump from 360 to 0 is no turn.
std::vector<Turn> FindTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep = 1.0 / 1440.0,
                            double period = 0.0);

// As FindTurns, for functions that are costly and sampled by other searches too: f itself is
// sampled (at the window's sample times, and one step before the start and after the end, so
// that turns in the first and last steps are bracketed), a turn is bracketed where the samples
// change direction, and only there is the rate (central differences over derivativeStep days)
// refined. Turns must be more than two steps apart. Only the turns inside the window are given.
std::vector<Turn> FindSampledTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                   double period = 0.0);

// The zeros that FindCrossings cannot see: two in the steps around a sample where the samples
// keep their sign but f turns while near zero (within nearZero of it at one of the three
// samples). Each such turn is refined (as FindSampledTurns does) and, when f has the other sign
// there, the zero on either side of it. Together with FindCrossings over the same window: every
// zero, as long as the turns of f are more than two steps apart. In time order.
std::vector<Crossing> FindGrazes(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                 double nearZero);

// The zero of f between a and b, where f(a) and f(b) have opposite signs (or one is zero), to
// within tolerance days; Brent's method (bisection, secant and inverse quadratic steps).
double RefineZero(const TimeFunction& f, double a, double b, double fa, double fb, double tolerance);

}  // namespace deskeph::events
