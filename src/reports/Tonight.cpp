/*
 * Builds the table of one night, taken as the 24 hours from a given noon: the Sun's events, then
 * the Moon's, then the planets'. Each body is sampled over the window, the samples give its level
 * crossings, First picks the one wanted and Row turns it into a table row. Times are TDT Julian
 * dates throughout and become UT in Row. The Sun has to come first, because its dusk times and
 * dark intervals are used for the planets, and because invalid Sun samples end the work.
 */
#include "reports/Tonight.h"

#include <algorithm>
#include <cmath>

#include "events/ExactRiseSet.h"
#include "reports/PhysicalEphemeris.h"

namespace deskeph::reports {

namespace {

using events::Crossing;
using events::ObserverSky;
using events::SkySamples;

constexpr std::int16_t kPlanets[] = {ephemeris::kMercury, ephemeris::kVenus,  ephemeris::kMars,   ephemeris::kJupiter,
                                     ephemeris::kSaturn,  ephemeris::kUranus, ephemeris::kNeptune};

// A time interval, TDT Julian dates.
struct Interval {
  double from = 0.0;
  double to = 0.0;
};

// The intervals of [start, end] where the level value is positive, from its crossings and the
// sign at start.
std::vector<Interval> Above(const std::vector<Crossing>& crossings, bool upAtStart, double start, double end) {
  // The crossings must be in time order. With start 0, end 1, the value positive at the start, a
  // setting at 0.3 and a rising at 0.8, the result is 0 to 0.3 and 0.8 to 1.
  std::vector<Interval> intervals;
  // NaN stands for no open interval, so a setting that closes nothing is passed over.
  double from = upAtStart ? start : std::nan("");
  for (const Crossing& c : crossings) {
    if (c.jd < start || c.jd > end) continue;
    if (c.rising) {
      from = c.jd;
    } else if (!std::isnan(from)) {
      intervals.push_back({from, c.jd});
      from = std::nan("");
    }
  }
  // Still positive at the end of the night, so the end closes the interval.
  if (!std::isnan(from)) intervals.push_back({from, end});
  return intervals;
}

// Holds one night's limits and place for the rows of its bodies. start_ and end_ are TDT, and
// tdtMinusUt_ is in days.
class NightBuilder {
 public:
  NightBuilder(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
               const ephemeris::GeodeticPlace& place, double start, double end, double tdtMinusUt)
      : places_(places), ephemeris_(ephemeris), place_(place), start_(start), end_(end), tdtMinusUt_(tdtMinusUt) {}

  // The first crossing of level in the night rising (or setting), or NaN.
  static double First(const std::vector<Crossing>& crossings, bool rising, double start, double end) {
    // Returns the first match in list order, which is the earliest as long as the list is in time
    // order. Both limits count as inside.
    for (const Crossing& c : crossings) {
      if (c.rising == rising && c.jd >= start && c.jd <= end) return c.jd;
    }
    return std::nan("");
  }

  TonightRow Row(const ObserverSky& sky, TonightEvent event, double jd) const {
    TonightRow row;
    row.body = sky.objectCode();
    row.event = event;
    // An event that does not happen still gives a row, with its body and name but without a time,
    // so it keeps its place in the table.
    if (std::isnan(jd)) return row;
    row.jdUt = jd - tdtMinusUt_;
    events::SkyState s;
    // If no state can be had, the row keeps its time and the default altitude and azimuth.
    if (sky.At(jd, s)) {
      row.altitude = s.altitude;
      row.azimuth = s.azimuth;
    }
    return row;
  }

  // For a body without a rise and a set in the night, the row that says on which side of the
  // horizon it stays; nothing when it crosses.
  void StaysOnOneSide(const ObserverSky& sky, const SkySamples& samples, const std::vector<Crossing>& riseSet,
                      bool upperLimb, std::vector<TonightRow>& rows) const {
    for (const Crossing& c : riseSet) {
      if (c.jd >= start_ && c.jd <= end_) return;
    }
    // Without a crossing in the night, the side at the start holds until the end. The row is dated
    // half a day after the start.
    const bool up = UpAt(samples, events::kRiseSetAltitude, upperLimb);
    rows.push_back(Row(sky, up ? TonightEvent::kUpAllNight : TonightEvent::kDownAllNight, start_ + 0.5));
  }

  // Tests the first sample whose time is start_ or later. Exactly at the level counts as up, and
  // so does the upper limb touching it when upperLimb is set. Without such a sample the answer is
  // false.
  bool UpAt(const SkySamples& samples, double level, bool upperLimb) const {
    // The sample just before the night starts stands for its start.
    for (std::size_t i = 0; i < samples.times.size(); ++i) {
      if (samples.times[i] >= start_) {
        const events::SkyState& s = samples.states[i];
        return s.altitude + (upperLimb ? s.semidiameter : 0.0) - level >= 0.0;
      }
    }
    return false;
  }

  // The builder keeps references to these two, so they must outlive it; the place is a copy.
  ephemeris::PlaceComputation& places_;
  ephemeris::Ephemeris& ephemeris_;
  ephemeris::GeodeticPlace place_;
  double start_;
  double end_;
  double tdtMinusUt_;
};

}  // namespace

TonightTable ComputeTonight(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                            ephemeris::PrecessionNutation& precessionNutation, const ephemeris::GeodeticPlace& place,
                            double noonUt) {
  TonightTable table;
  table.noonUt = noonUt;
  // Seconds to days, as the Julian dates need.
  const double tdtMinusUt = ephemeris.Year().deltaT / 86400.0;
  const double start = noonUt + tdtMinusUt;
  const double end = start + 1.0;
  const double midnight = start + 0.5;
  NightBuilder night(places, ephemeris, place, start, end, tdtMinusUt);

  // The Sun: set, the three dusks, the three dawns, rise.
  const ObserverSky sun(places, ephemeris, place, ephemeris::kSun);
  const SkySamples sunSamples = events::SampleStates(sun, events::SkyWindow(start, end));
  // One invalid sample is enough to clear complete, and the table goes back without rows.
  for (bool valid : sunSamples.valid) table.complete = table.complete && valid;
  if (!table.complete) return table;
  // Starting from the opposite extremes lets the first sample inside the night replace both.
  table.lowestSun = 90.0;
  table.highestSun = -90.0;
  for (std::size_t i = 0; i < sunSamples.times.size(); ++i) {
    if (sunSamples.times[i] >= start && sunSamples.times[i] <= end) {
      table.lowestSun = std::min(table.lowestSun, sunSamples.states[i].altitude);
      table.highestSun = std::max(table.highestSun, sunSamples.states[i].altitude);
    }
  }
  const auto sunRiseSet = events::LevelCrossings(sun, sunSamples, events::kRiseSetAltitude, true);
  std::vector<std::vector<Crossing>> twilight;
  for (double level : events::kTwilightAltitudes) twilight.push_back(events::LevelCrossings(sun, sunSamples, level, false));
  // The lowest point can fall between two samples. Counting the crossings as well keeps lowestSun
  // in step with the dusk rows: if the samples stop at -5.9 but a crossing of -6 was found, the
  // result is about -6.
  for (const auto& c : twilight) {
    for (const Crossing& x : c) {
      if (x.jd >= start && x.jd <= end) {
        events::SkyState s;
        if (sun.At(x.jd, s)) table.lowestSun = std::min(table.lowestSun, s.altitude);
      }
    }
  }
  const double sunset = NightBuilder::First(sunRiseSet, false, start, end);
  // The morning events come after the evening ones, when there are evening ones.
  auto afterEvening = [&](double evening) { return std::isnan(evening) ? start : evening; };
  table.rows.push_back(night.Row(sun, TonightEvent::kSunset, sunset));
  const TonightEvent dusks[] = {TonightEvent::kCivilDusk, TonightEvent::kNauticalDusk, TonightEvent::kAstronomicalDusk};
  const TonightEvent dawns[] = {TonightEvent::kCivilDawn, TonightEvent::kNauticalDawn, TonightEvent::kAstronomicalDawn};
  double dusk[3], dawn[3];
  for (int k = 0; k < 3; ++k) {
    dusk[k] = NightBuilder::First(twilight[k], false, start, end);
    // Each dawn is looked for after the dusk of its own level, or from the start of the night if
    // that dusk is missing.
    dawn[k] = NightBuilder::First(twilight[k], true, afterEvening(dusk[k]), end);
  }
  for (int k = 0; k < 3; ++k) table.rows.push_back(night.Row(sun, dusks[k], dusk[k]));
  // Runs backwards because the rising Sun passes the deepest level first: astronomical, nautical,
  // then civil dawn.
  for (int k = 2; k >= 0; --k) table.rows.push_back(night.Row(sun, dawns[k], dawn[k]));
  table.rows.push_back(night.Row(sun, TonightEvent::kSunrise, NightBuilder::First(sunRiseSet, true, afterEvening(sunset), end)));
  // The dark: the Sun's centre below -6 degrees.
  std::vector<Interval> dark;
  {
    // Above finds where a value is positive, so to find where the Sun is below the level both the
    // crossings and the state at the start are turned over. A setting Sun thus opens a dark
    // interval. kDarkSun must be the same level as the first twilight altitude, whose crossings
    // are used here.
    std::vector<Crossing> below = twilight[0];
    for (Crossing& c : below) c.rising = !c.rising;
    dark = Above(below, !night.UpAt(sunSamples, kDarkSun, false), start, end);
  }

  // The Moon: rise, set, illuminated fraction at midnight.
  const ObserverSky moon(places, ephemeris, place, ephemeris::kMoon);
  const SkySamples moonSamples = events::SampleStates(moon, events::SkyWindow(start, end));
  const auto moonRiseSet = events::LevelCrossings(moon, moonSamples, events::kRiseSetAltitude, true);
  // Rise and set are searched over the whole night independently, as the Moon may set before it
  // rises.
  table.rows.push_back(night.Row(moon, TonightEvent::kRise, NightBuilder::First(moonRiseSet, true, start, end)));
  table.rows.push_back(night.Row(moon, TonightEvent::kSet, NightBuilder::First(moonRiseSet, false, start, end)));
  // The flag must match the one given to LevelCrossings for this body, or the side could be judged
  // by another limb than the crossings.
  night.StaysOnOneSide(moon, moonSamples, moonRiseSet, true, table.rows);
  {
    const PhysicalEphemeris p = ComputePhysicalEphemeris(ephemeris, precessionNutation, midnight, ephemeris::kMoon,
                                                         events::PlaceProvider::kAccuracy);
    // The altitude and azimuth are those at midnight; the fraction goes into value.
    TonightRow row = night.Row(moon, TonightEvent::kIlluminatedFraction, midnight);
    row.value = p.illuminatedFraction;
    table.rows.push_back(row);
  }

  // The planets.
  const double nauticalDusk = dusk[1];
  for (std::int16_t body : kPlanets) {
    const ObserverSky sky(places, ephemeris, place, body);
    const SkySamples samples = events::SampleStates(sky, events::SkyWindow(start, end));
    const auto riseSet = events::LevelCrossings(sky, samples, events::kRiseSetAltitude, false);
    table.rows.push_back(night.Row(sky, TonightEvent::kRise, NightBuilder::First(riseSet, true, start, end)));
    const auto transits = events::MeridianTransits(sky, samples);
    // Transits come as crossings too, and the ones flagged rising are taken.
    table.rows.push_back(night.Row(sky, TonightEvent::kTransit, NightBuilder::First(transits, true, start, end)));
    table.rows.push_back(night.Row(sky, TonightEvent::kSet, NightBuilder::First(riseSet, false, start, end)));
    night.StaysOnOneSide(sky, samples, riseSet, false, table.rows);
    // Left out altogether when there is no nautical dusk, unlike rise, transit and set, which keep
    // a row without a time.
    if (!std::isnan(nauticalDusk)) table.rows.push_back(night.Row(sky, TonightEvent::kAtNauticalDusk, nauticalDusk));
    {
      // At the accuracy the places are computed with.
      const PhysicalEphemeris p =
          ComputePhysicalEphemeris(ephemeris, precessionNutation, midnight, body, events::PlaceProvider::kAccuracy);
      TonightRow row = night.Row(sky, TonightEvent::kMagnitude, midnight);
      row.value = p.magnitude;
      table.rows.push_back(row);
    }
    const auto high = events::LevelCrossings(sky, samples, kVisibleAltitude, false);
    // A planet counts as visible while it is above kVisibleAltitude and the Sun is below the dark
    // level, so the two interval lists are intersected pair by pair. A planet can get several
    // spans in one night.
    for (const Interval& up : Above(high, night.UpAt(samples, kVisibleAltitude, false), start, end)) {
      for (const Interval& d : dark) {
        const double from = std::max(up.from, d.from);
        const double to = std::min(up.to, d.to);
        // Drops pairs that do not overlap or merely touch. Up from 0.2 to 0.6 and dark from 0.3 to
        // 0.8 leave 0.3 to 0.6, which is 7.2 hours.
        if (to <= from) continue;
        TonightRow row = night.Row(sky, TonightEvent::kVisibleFrom, from);
        row.value = (to - from) * 24.0;
        // The two rows go in as a pair, start then end, and the length in hours is on the first.
        table.rows.push_back(row);
        table.rows.push_back(night.Row(sky, TonightEvent::kVisibleTo, to));
      }
    }
  }
  return table;
}

}  // namespace deskeph::reports
