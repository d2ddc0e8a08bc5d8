#include "events/ExactRiseSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::events {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Samples whose altitude lies within this of the level are searched for a hidden pair of
// crossings: between samples two steps apart an altitude curves away by less than this.
constexpr double kNearLevel = 12.0;
// A jump of the hour angle by more than this between samples is its wrap at 12 hours.
constexpr double kHourAngleJump = 6.0;
// The rate of an altitude by central differences over a minute either side: the turn of a hidden
// pair is refined on it.
constexpr double kRateStep = 1.0 / 1440.0;

double LevelValue(const SkyState& s, double level, bool upperLimb) {
  return s.altitude + (upperLimb ? s.semidiameter : 0.0) - level;
}

// The values of one function of the sampled states: NaN where a state could not be computed.
template <typename Value>
std::vector<double> Read(const SkySamples& samples, Value value) {
  std::vector<double> values;
  values.reserve(samples.times.size());
  for (std::size_t i = 0; i < samples.times.size(); ++i) {
    values.push_back(samples.valid[i] ? value(samples.states[i]) : kNaN);
  }
  return values;
}

}  // namespace

SearchWindow SkyWindow(double start, double end) { return {start, end, kSkySampleStep, kSkyEventTolerance}; }

SkySamples SampleStates(const ObserverSky& sky, const SearchWindow& window) {
  SkySamples samples;
  samples.window = window;
  samples.times = SampleTimes(window, true);
  samples.states.resize(samples.times.size());
  samples.valid.reserve(samples.times.size());
  for (std::size_t i = 0; i < samples.times.size(); ++i) {
    samples.valid.push_back(sky.At(samples.times[i], samples.states[i]));
  }
  return samples;
}

std::vector<Crossing> LevelCrossings(const ObserverSky& sky, const SkySamples& samples, double level,
                                     bool upperLimb) {
  const auto value = [level, upperLimb](const SkyState& s) { return LevelValue(s, level, upperLimb); };
  const TimeFunction f = [&](double jd) {
    SkyState s;
    return sky.At(jd, s) ? value(s) : kNaN;
  };
  ZeroRule rule;
  rule.nearZero = kNearLevel;
  rule.derivativeStep = kRateStep;
  return ZerosOf(f, samples.times, Read(samples, value), samples.window, rule);
}

std::vector<Crossing> MeridianTransits(const ObserverSky& sky, const SkySamples& samples) {
  const auto value = [](const SkyState& s) { return s.hourAngle; };
  const TimeFunction f = [&](double jd) {
    SkyState s;
    return sky.At(jd, s) ? value(s) : kNaN;
  };
  ZeroRule rule;
  rule.maxJump = kHourAngleJump;
  std::vector<Crossing> transits;
  for (const Crossing& c : ZerosOf(f, samples.times, Read(samples, value), samples.window, rule)) {
    if (c.rising) transits.push_back(c);
  }
  return transits;
}

// When the state cannot be computed, the event keeps its date and zeros elsewhere.
SkyEvent EventAt(const ObserverSky& sky, double jd, double (*refraction)(double)) {
  SkyEvent event;
  event.jd = jd;
  SkyState s;
  if (sky.At(jd, s)) {
    event.azimuth = s.azimuth;
    event.altitude = s.altitude;
    event.apparentAltitude = s.altitude + (refraction != nullptr ? refraction(s.altitude) : 0.0);
    event.semidiameter = s.semidiameter;
  }
  return event;
}

ComputableSky ComputableSkyOf(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris) {
  // The object can be seen from a date on to one, within the span: each end found by bisection to
  // well under a second, from a date inside (the light time of the farthest planet is hours).
  constexpr double kInward = 1.0;
  constexpr int kHalvings = 48;
  const double spanFirst = ephemeris.Year().span.firstDate;
  const double spanLast = ephemeris.Year().span.lastDate;
  SkyState s;
  const auto seen = [&](double jd) { return sky.At(jd, s); };
  ComputableSky result;
  if (!seen(spanFirst + kInward) || !seen(spanLast - kInward)) return result;
  // The edge between a date that is seen and the span's end beyond it: the end itself when that
  // is seen, else the last halving that is.
  const auto edge = [&](double inside, double end) {
    if (seen(end)) return end;
    for (int i = 0; i < kHalvings; ++i) {
      const double mid = 0.5 * (inside + end);
      (seen(mid) ? inside : end) = mid;
    }
    return inside;
  };
  result.first = edge(spanFirst + kInward, spanFirst);
  result.last = edge(spanLast - kInward, spanLast);
  result.any = result.first < result.last;
  return result;
}

ComputableDays ComputableDaysOf(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris, double zoneMidnightUt) {
  const double tdtMinusUt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  const ComputableSky seen = ComputableSkyOf(sky, ephemeris);
  ComputableDays days;
  if (!seen.any) return days;
  // Zone midnights are zoneMidnightUt + k, k whole: the first at or after seen.first, the last
  // whose day ends at or before seen.last.
  const double firstK = std::ceil(seen.first - tdtMinusUt - zoneMidnightUt - 1e-9);
  const double lastK = std::floor(seen.last - tdtMinusUt - 1.0 - zoneMidnightUt + 1e-9);
  if (lastK < firstK) return days;
  days.any = true;
  days.firstDayUt = zoneMidnightUt + firstK;
  days.lastDayUt = zoneMidnightUt + lastK;
  return days;
}

std::vector<ExactRiseSetDay> ComputeExactRiseSet(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris,
                                                 const ExactRiseSetRequest& request) {
  const double tdtMinusUt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  const ComputableSky seen = ComputableSkyOf(sky, ephemeris);
  const ComputableDays computable = ComputableDaysOf(sky, ephemeris, request.firstDayUt);
  // Half a minute is far less than the distance of two zone midnights, and far more than rounding.
  constexpr double kSameMidnight = 1.0 / 2880.0;
  if (!computable.any || request.days < 1 || request.firstDayUt < computable.firstDayUt - kSameMidnight ||
      request.firstDayUt > computable.lastDayUt + kSameMidnight) {
    return {};
  }
  const int daysSeen = static_cast<int>(std::lround(computable.lastDayUt - request.firstDayUt)) + 1;
  const int wanted = std::min(request.days, daysSeen);
  const double start = request.firstDayUt + tdtMinusUt;
  const double end = start + wanted;
  SearchWindow window = SkyWindow(start, end);
  window.first = seen.first;
  window.last = seen.last;
  const SkySamples samples = SampleStates(sky, window);

  // The days wholly covered by valid samples, from the first: those that end before the first
  // sample that failed (none does within the dates the object can be seen).
  int days = wanted;
  for (std::size_t i = 0; i < samples.times.size(); ++i) {
    if (samples.valid[i]) continue;
    days = 0;
    while (days < wanted && start + days + 1 < samples.times[i]) ++days;
    break;
  }

  std::vector<ExactRiseSetDay> rows(days);
  for (int d = 0; d < days; ++d) rows[d].startUt = request.firstDayUt + d;
  auto dayOf = [&](double jd) { return static_cast<int>(std::floor(jd - start)); };
  // The mark of a day without crossings: where the level value stands at its noon.
  auto markAt = [&](int d, double level, bool upperLimb) {
    SkyState s;
    if (!sky.At(start + d + 0.5, s)) return DayMark::kNone;
    return LevelValue(s, level, upperLimb) >= 0.0 ? DayMark::kUpAllDay : DayMark::kDownAllDay;
  };

  for (const Crossing& c : LevelCrossings(sky, samples, kRiseSetAltitude, request.upperLimb)) {
    const int d = dayOf(c.jd);
    if (d < 0 || d >= days) continue;
    (c.rising ? rows[d].rises : rows[d].sets).push_back(EventAt(sky, c.jd, request.refraction));
  }
  for (const Crossing& c : MeridianTransits(sky, samples)) {
    const int d = dayOf(c.jd);
    if (d >= 0 && d < days) rows[d].transits.push_back(EventAt(sky, c.jd, request.refraction));
  }
  for (int d = 0; d < days; ++d) {
    if (rows[d].rises.empty() && rows[d].sets.empty()) rows[d].mark = markAt(d, kRiseSetAltitude, request.upperLimb);
  }
  if (request.twilight) {
    for (std::size_t k = 0; k < kTwilightAltitudes.size(); ++k) {
      for (const Crossing& c : LevelCrossings(sky, samples, kTwilightAltitudes[k], false)) {
        const int d = dayOf(c.jd);
        if (d < 0 || d >= days) continue;
        (c.rising ? rows[d].dawns[k] : rows[d].dusks[k]).push_back(EventAt(sky, c.jd, request.refraction));
      }
      for (int d = 0; d < days; ++d) {
        if (rows[d].dawns[k].empty() && rows[d].dusks[k].empty()) {
          rows[d].twilightMarks[k] = markAt(d, kTwilightAltitudes[k], false);
        }
      }
    }
  }
  return rows;
}

}  // namespace deskeph::events
