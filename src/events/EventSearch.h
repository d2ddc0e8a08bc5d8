// The event search: the instants where a smooth function of time crosses zero or turns.
//
// It knows nothing of astronomy. A caller hands it a function of the TDT Julian date and a
// sampling step short enough that the function cannot cross zero twice (or turn twice) between
// two samples; the search brackets each sign change of the samples and refines it with Brent's
// method. Each kind of event is one such function (the Moon's longitude minus the Sun's, less
// 90 degrees; the altitude of an upper limb plus 34 arcminutes; ...).
//
// There is one way to do each thing:
// - SampleTimes gives the sample times of a window (with a step more at either end when asked);
//   a caller whose function is costly takes its samples once and reads them for several levels
//   (rise, set and each twilight from one set of altitudes).
// - ZerosOf reads samples for the zeros: each sign change refined, one rule for a sample that is
//   exactly zero, and (when asked) the pairs of zeros hidden between samples of one sign where
//   the function turns near zero (a graze).
// - TurnsOf reads samples for the turning points; TurnBetween refines one turn in a bracket.
// - FirstZero walks out from an instant and gives the first zero met.
// FindCrossings and FindSampledTurns sample a cheap function and read it in one call.
#pragma once

#include <functional>
#include <limits>
#include <optional>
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
  // The dates the function can be computed at (the ephemeris span, or the part of it that gives
  // places): the margins of SampleTimes reach no farther out.
  double first = -std::numeric_limits<double>::infinity();
  double last = std::numeric_limits<double>::infinity();
};

// A zero of the function: rising when it goes from negative to positive.
struct Crossing {
  double jd = 0.0;
  bool rising = false;
};

// A turning point of the function: a maximum or a minimum, with the value there.
struct Turn {
  double jd = 0.0;
  bool maximum = false;
  double value = 0.0;
};

// The sample times of the window: start, start + step, ..., and end itself; with margins one
// step before start and one after end as well, so that a turn or a graze in the first or last
// step is bracketed. A margin is cut to window.first (window.last), and left out where that is
// the window's own end (TurnsOf then brackets a turn in the first or last step by the rates).
// Empty for a window without samples (end < start, step <= 0, or more than ten million samples,
// which is a caller's mistake and not a search).
std::vector<double> SampleTimes(const SearchWindow& window, bool margins = false);

// A function's values at increasing times (NaN where it could not be computed).
struct Samples {
  std::vector<double> times;
  std::vector<double> values;
};

// f at each of times.
Samples Sample(const TimeFunction& f, std::vector<double> times);

// How ZerosOf reads the samples.
struct ZeroRule {
  // For an angle reduced to (-180, 180] the jump at +-180 is not a zero: give maxJump (for
  // example 180), and a bracket whose two samples differ by more than that is passed over.
  double maxJump = std::numeric_limits<double>::infinity();
  // Above 0: also the grazes, two zeros in the steps around a sample where the samples keep their
  // sign but the function turns toward zero and back while within nearZero of it. The turn is
  // refined on the rate by central differences over derivativeStep days.
  double nearZero = 0.0;
  double derivativeStep = 1.0 / 1440.0;
};

// The zeros of f within window.start..window.end, from its samples (which may reach a step
// beyond the window on either side), each refined to window.tolerance, in time order. f must be
// the function sampled.
//
// A sample exactly zero is a zero at that sample when the nearest samples on either side have
// opposite signs, or when it is the first (last) sample that can be computed and the function
// leaves zero on the inside; a zero that the samples only touch is none.
std::vector<Crossing> ZerosOf(const TimeFunction& f, const Samples& samples, const SearchWindow& window,
                              const ZeroRule& rule = {});
// The same, with the times and the values apart: a caller reading one set of sample times for
// several levels keeps the times once.
std::vector<Crossing> ZerosOf(const TimeFunction& f, const std::vector<double>& times,
                              const std::vector<double>& values, const SearchWindow& window, const ZeroRule& rule = {});

// The turning points of f within window.start..window.end, from its samples: a turn is bracketed
// where the samples change direction and refined on the rate (central differences over
// derivativeStep days). Turns must be more than two steps apart; take the samples with margins
// for the turns in the first and last steps. For an angle give its period (360): each difference
// is then reduced into (-period/2, period/2], so the jump from 360 to 0 is no turn. The rate is
// taken no nearer window.first and window.last than derivativeStep: a turn nearer is not found.
// Where the margins were cut to them, a turn in the first (last) step is bracketed by the rates
// at the ends of that step.
std::vector<Turn> TurnsOf(const TimeFunction& f, const Samples& samples, const SearchWindow& window,
                          double derivativeStep, double period = 0.0);

// The one turn of f between a and b, refined to tolerance on the rate (central differences over
// derivativeStep days, angles reduced by period as in TurnsOf); none when the rates at a and b
// have one sign (no turn, or two) or cannot be computed.
std::optional<Turn> TurnBetween(const TimeFunction& f, double a, double b, double derivativeStep, double tolerance,
                                double period = 0.0);

// The first zero of f met walking from `from` toward `to` (either way in time) with samples every
// step days (from, from +- step, ..., as far as to and no farther than half a step beyond it),
// by the rule of ZerosOf, refined to tolerance. undefined is set, and none is given, when a
// sample on the way (before any zero) cannot be computed.
std::optional<double> FirstZero(const TimeFunction& f, double from, double to, double step, double tolerance,
                                bool& undefined);

// Every zero of f in the window: Sample(f, SampleTimes(window)) read by ZerosOf with maxJump.
std::vector<Crossing> FindCrossings(const TimeFunction& f, const SearchWindow& window,
                                    double maxJump = std::numeric_limits<double>::infinity());

// Every turn of f in the window: Sample(f, SampleTimes(window, true)) read by TurnsOf.
std::vector<Turn> FindSampledTurns(const TimeFunction& f, const SearchWindow& window, double derivativeStep,
                                   double period = 0.0);

// The zero of f between a and b, where f(a) and f(b) have opposite signs (or one is zero), to
// within tolerance days; Brent's method (bisection, secant and inverse quadratic steps).
double RefineZero(const TimeFunction& f, double a, double b, double fa, double fb, double tolerance);

}  // namespace deskeph::events
