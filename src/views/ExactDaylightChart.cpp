#include "views/ExactDaylightChart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

// A crossing of one level, rising or setting, at a TDT date.
struct Timed {
  double jd;
  bool rising;
};

// The crossing nearest the transit on one side of it, within half a day: the last rising one
// before it (before) or the first setting one after it; NaN when there is none.
double Nearest(const std::vector<Timed>& crossings, double transit, bool before) {
  double found = std::nan("");
  for (const Timed& c : crossings) {
    if (before && c.rising && c.jd < transit && c.jd > transit - 0.5) found = c.jd;
    if (!before && !c.rising && c.jd > transit && c.jd < transit + 0.5) return c.jd;
  }
  return found;
}

}  // namespace

events::ExactRiseSetRequest ExactDaylightChartRequest(double firstDayUt, int lineCount) {
  events::ExactRiseSetRequest request;
  request.firstDayUt = firstDayUt - 1.0;
  request.days = lineCount + 2;
  request.upperLimb = true;
  request.twilight = true;
  return request;
}

bool ExactDaylightChart(const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt, const ChartPlace& place,
                        std::string& svg) {
  if (static_cast<int>(rows.size()) < 3) return false;

  // Every crossing of each level, the horizon first, in time order.
  std::vector<Timed> levels[4];
  for (const events::ExactRiseSetDay& day : rows) {
    std::vector<Timed> dayLevels[4];
    for (const events::SkyEvent& e : day.rises) dayLevels[0].push_back({e.jd, true});
    for (const events::SkyEvent& e : day.sets) dayLevels[0].push_back({e.jd, false});
    for (int k = 0; k < 3; ++k) {
      for (const events::SkyEvent& e : day.dawns[k]) dayLevels[k + 1].push_back({e.jd, true});
      for (const events::SkyEvent& e : day.dusks[k]) dayLevels[k + 1].push_back({e.jd, false});
    }
    for (int k = 0; k < 4; ++k) {
      std::sort(dayLevels[k].begin(), dayLevels[k].end(), [](const Timed& a, const Timed& b) { return a.jd < b.jd; });
      levels[k].insert(levels[k].end(), dayLevels[k].begin(), dayLevels[k].end());
    }
  }

  auto pass = [&](const events::ExactRiseSetDay& day) {
    reports::DayEvents events;
    const shell::CalendarDate date = shell::JulianToCalendar(day.startUt + place.timeZone / 24.0 + 0.5 / 86400.0);
    events.year = static_cast<std::int16_t>(date.year);
    events.monthName = date.monthName;
    events.day = date.day;
    if (day.transits.empty()) return events;
    const events::SkyEvent& transit = day.transits.front();
    auto hours = [&](double jd) { return (jd - tdtMinusUt - day.startUt) * 24.0; };
    events.transitHours = hours(transit.jd);
    const bool limbUp = transit.altitude + transit.semidiameter > events::kRiseSetAltitude;
    const double rise = Nearest(levels[0], transit.jd, true);
    const double set = Nearest(levels[0], transit.jd, false);
    // Without a crossing in a half day the Sun stayed on the side of the horizon it has at transit.
    events.riseHours = std::isnan(rise) ? rise : hours(rise);
    events.setHours = std::isnan(set) ? set : hours(set);
    const reports::EventMark horizonMark = limbUp ? reports::EventMark::kStaysUp : reports::EventMark::kNeverRises;
    if (std::isnan(rise)) events.riseMark = horizonMark;
    if (std::isnan(set)) events.setMark = horizonMark;
    for (int k = 0; k < 3; ++k) {
      const bool above = transit.altitude > events::kTwilightAltitudes[static_cast<std::size_t>(k)];
      const double morning = Nearest(levels[k + 1], transit.jd, true);
      const double evening = Nearest(levels[k + 1], transit.jd, false);
      // The twilight table's marks: above the level for that half day, or below it.
      const reports::EventMark mark = above ? reports::EventMark::kSunStaysAbove : reports::EventMark::kSunStaysBelow;
      events.twilightHours[static_cast<std::size_t>(k)] = std::isnan(morning) ? morning : hours(morning);
      events.twilightHours[static_cast<std::size_t>(k) + 3] = std::isnan(evening) ? evening : hours(evening);
      if (std::isnan(morning)) events.twilightMarks[static_cast<std::size_t>(k)] = mark;
      if (std::isnan(evening)) events.twilightMarks[static_cast<std::size_t>(k) + 3] = mark;
    }
    return events;
  };

  ChartDays days;
  days.dayBefore = pass(rows.front());
  days.hasDayBefore = true;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) days.rows.push_back(pass(rows[i]));
  days.dayAfter = pass(rows.back());
  days.hasDayAfter = true;
  svg = DaylightChartSvg(days, place);
  return true;
}

}  // namespace deskeph::cli
