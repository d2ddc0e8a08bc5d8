/*
 * Finds when an object crosses an altitude level or the meridian and sorts the crossings into
 * days. ComputeExactRiseSet samples the sky once with SampleSky, and LevelCrossings and
 * UpperTransits both work from those samples, going back to the ObserverSky only to refine a
 * crossing. EventAt then reads the full state at each refined instant. Marks for days without
 * crossings come last, because they depend on the lists being filled.
 */
#include "events/ExactRiseSet.h"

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

double LevelValue(const SkyState& s, double level, bool upperLimb) {
  return s.altitude + (upperLimb ? s.semidiameter : 0.0) - level;
}

}  // namespace

SkySamples SampleSky(const ObserverSky& sky, double start, double end) {
  SkySamples samples;
  // The three extra samples are the closing end point and one step beyond each end. One day gives
  // 12 + 3 = 15 samples, from two hours before start to two hours after end.
  const int count = static_cast<int>(std::ceil((end - start) / kSkySampleStep)) + 3;
  samples.times.reserve(count);
  samples.states.reserve(count);
  samples.valid.reserve(count);
  for (int i = 0; i < count; ++i) {
    const double t = start + (i - 1) * kSkySampleStep;
    SkyState state;
    const bool ok = sky.At(t, state);
    samples.times.push_back(t);
    // A failed state is stored as well, so that the three vectors keep the same index; valid must
    // be checked before it is used.
    samples.states.push_back(state);
    samples.valid.push_back(ok);
  }
  return samples;
}

std::vector<Crossing> LevelCrossings(const ObserverSky& sky, const SkySamples& samples, double level,
                                     bool upperLimb) {
  std::vector<double> values(samples.times.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = samples.valid[i] ? LevelValue(samples.states[i], level, upperLimb) : kNaN;
  }
  const TimeFunction f = [&](double jd) {
    SkyState s;
    return sky.At(jd, s) ? LevelValue(s, level, upperLimb) : kNaN;
  };
  return ZerosFromSamples(f, samples.times, values, kNearLevel, kSkyEventTolerance);
}

std::vector<Crossing> UpperTransits(const ObserverSky& sky, const SkySamples& samples) {
  const TimeFunction f = [&](double jd) {
    SkyState s;
    return sky.At(jd, s) ? s.hourAngle : kNaN;
  };
  std::vector<Crossing> transits;
  for (std::size_t i = 1; i < samples.times.size(); ++i) {
    if (!samples.valid[i - 1] || !samples.valid[i]) continue;
    const double a = samples.states[i - 1].hourAngle;
    const double b = samples.states[i].hourAngle;
    // A step from -1.2 to 0.8 hours is a transit; one from -11 to 11 is the wrap and is refused by
    // its size. Zero counts only at the end of a step, so a sample exactly on the meridian gives
    // one transit, not two.
    if (a < 0.0 && b >= 0.0 && b - a < kHourAngleJump) {
      transits.push_back({RefineZero(f, samples.times[i - 1], samples.times[i], a, b, kSkyEventTolerance), true});
    }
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

std::vector<ExactRiseSetDay> ComputeExactRiseSet(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris,
                                                 const ExactRiseSetRequest& request) {
  const double tdtMinusUt = ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  // The days begin at UT midnights moved to TDT by the year's single difference, so whole days
  // from start are the zone days.
  const double start = request.firstDayUt + tdtMinusUt;
  const double end = start + request.days;
  const SkySamples samples = SampleSky(sky, start, end);

  // The days wholly covered by valid samples, from the first: those that end a step before the
  // first sample that failed.
  int days = request.days;
  // Only the first failed sample matters. If it lies 3.5 days after start, days 0 to 2 are kept,
  // since day 3 would end at 4.0. A failure in the sample before start leaves no days.
  for (std::size_t i = 0; i < samples.times.size(); ++i) {
    if (samples.valid[i]) continue;
    days = 0;
    while (days < request.days && start + days + 1 + kSkySampleStep < samples.times[i]) ++days;
    break;
  }

  std::vector<ExactRiseSetDay> rows(days);
  for (int d = 0; d < days; ++d) rows[d].startUt = request.firstDayUt + d;
  // The floor matters before start: a crossing at start - 0.05 gives day -1 and is dropped, where
  // a plain cast would put it in day 0.
  auto dayOf = [&](double jd) { return static_cast<int>(std::floor(jd - start)); };
  // The mark of a day without crossings: where the level value stands at its noon.
  auto markAt = [&](int d, double level, bool upperLimb) {
    // With no crossing the level value keeps one sign all day, so a single instant decides the
    // mark.
    SkyState s;
    if (!sky.At(start + d + 0.5, s)) return DayMark::kNone;
    return LevelValue(s, level, upperLimb) >= 0.0 ? DayMark::kUpAllDay : DayMark::kDownAllDay;
  };

  for (const Crossing& c : LevelCrossings(sky, samples, kRiseSetAltitude, request.upperLimb)) {
    const int d = dayOf(c.jd);
    // The samples reach past both ends and past the last complete day, so crossings can fall
    // outside the rows.
    if (d < 0 || d >= days) continue;
    (c.rising ? rows[d].rises : rows[d].sets).push_back(EventAt(sky, c.jd, request.refraction));
  }
  for (const Crossing& c : UpperTransits(sky, samples)) {
    const int d = dayOf(c.jd);
    if (d >= 0 && d < days) rows[d].transits.push_back(EventAt(sky, c.jd, request.refraction));
  }
  for (int d = 0; d < days; ++d) {
    if (rows[d].rises.empty() && rows[d].sets.empty()) rows[d].mark = markAt(d, kRiseSetAltitude, request.upperLimb);
  }
  if (request.twilight) {
    // The same k picks the level, the lists and the mark. With the Sun at -8 degrees at noon, the
    // first level is marked down all day while the second can still have a dawn and a dusk.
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
