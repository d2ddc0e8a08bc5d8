/*
 * Draws a year of nights as one SVG picture: each night is a column from noon to noon, coloured by
 * how deep the Sun stands, with the planets' rise, transit and set curves over it. SunLevels first
 * gathers the Sun's crossings of four levels and then answers which band holds at a moment; the
 * bands and the choice of planet events both rest on it. Event times come as TDT and are shifted
 * to UT before they are placed in a night. SVG paints in the order written, so bands come first,
 * then grid lines, curves, frame and marks.
 */
#include "views/PlanetsYearChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "views/EventsViews.h"
#include "views/PlanetColours.h"
#include "views/SvgText.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

using G = PlanetsYearGeometry;
using svg::Number;

// Hours by which an event may move from one night to the next and still be joined in a curve.
constexpr double kLargestStep = 2.0;

// Indexed by level: entry n is the band that holds when level n is the highest one the Sun is
// above, and the last entry is for a Sun below all four. The legend lists the bands in this order
// too.
constexpr std::array<SkyBand, kSkyBandCount> kBands = {SkyBand::kDay, SkyBand::kCivil, SkyBand::kNautical,
                                                       SkyBand::kAstronomical, SkyBand::kNight};

// When the Sun is above each of its four levels (the horizon for its upper limb, then -6, -12 and
// -18 degrees for its centre), from every crossing of the rows: UT Julian dates, in time order.
class SunLevels {
 public:
  // Level 0 takes the rises and sets, levels 1 to 3 the three pairs of dawns and dusks. tdtMinusUt
  // is subtracted from Julian dates, so it must be in days.
  SunLevels(const reports::PlanetsYear& year) {
    for (const events::ExactRiseSetDay& day : year.sun) {
      for (const events::SkyEvent& e : day.rises) Add(0, e.jd - year.tdtMinusUt, true);
      for (const events::SkyEvent& e : day.sets) Add(0, e.jd - year.tdtMinusUt, false);
      for (std::size_t k = 0; k < 3; ++k) {
        for (const events::SkyEvent& e : day.dawns[k]) Add(static_cast<int>(k) + 1, e.jd - year.tdtMinusUt, true);
        for (const events::SkyEvent& e : day.dusks[k]) Add(static_cast<int>(k) + 1, e.jd - year.tdtMinusUt, false);
      }
    }
    // Above searches by halving and needs each level in time order, which adding day by day,
    // risings before settings, does not ensure.
    for (auto& level : crossings_) {
      std::sort(level.begin(), level.end(), [](const Crossing& a, const Crossing& b) { return a.ut < b.ut; });
    }
    // A level that is never crossed keeps one state through all the rows, so the mark of the first
    // day is enough. With no rows the states stay false, and every moment counts as night.
    if (!year.sun.empty()) {
      const events::ExactRiseSetDay& first = year.sun.front();
      upWithout_[0] = first.mark == events::DayMark::kUpAllDay;
      for (std::size_t k = 0; k < 3; ++k) upWithout_[k + 1] = first.twilightMarks[k] == events::DayMark::kUpAllDay;
    }
  }

  // Whether the Sun is above level at ut: by the last crossing before, else the first after, else
  // the mark of a day without crossings.
  bool Above(int level, double ut) const {
    // A crossing exactly at ut counts as past. With a setting at .25 and a rising at .75, a moment
    // at .5 follows the setting and gives false; a moment at .1 has no crossing before it, and
    // since the first one after it is a setting, the Sun must be up.
    const std::vector<Crossing>& c = crossings_[static_cast<std::size_t>(level)];
    const auto after = std::upper_bound(c.begin(), c.end(), ut, [](double t, const Crossing& x) { return t < x.ut; });
    if (after != c.begin()) return std::prev(after)->rising;
    if (after != c.end()) return !after->rising;
    return upWithout_[static_cast<std::size_t>(level)];
  }

  // Goes from the highest level down and stops at the first one the Sun is above. At -8 degrees
  // levels 0 and 1 (-6) fail and level 2 (-12) holds, which gives kBands[2], the nautical band.
  SkyBand BandAt(double ut) const {
    for (int level = 0; level < 4; ++level) {
      if (Above(level, ut)) return kBands[static_cast<std::size_t>(level)];
    }
    return SkyBand::kNight;
  }

  // Every crossing in [from, to].
  std::vector<double> CutsWithin(double from, double to) const {
    std::vector<double> cuts;
    for (const auto& level : crossings_) {
      for (const Crossing& c : level) {
        // A crossing exactly at either end is left out: the caller adds both ends itself, and a
        // repeated value would make a piece of no height.
        if (c.ut > from && c.ut < to) cuts.push_back(c.ut);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
  }

 private:
  // rising tells the state after the crossing: true means the Sun is above the level from ut on.
  struct Crossing {
    double ut;
    bool rising;
  };
  void Add(int level, double ut, bool rising) { crossings_[static_cast<std::size_t>(level)].push_back({ut, rising}); }

  std::array<std::vector<Crossing>, 4> crossings_;
  // The state of each level when it has no crossings at all; read only in that case.
  std::array<bool, 4> upWithout_{};
};

// The planets' events, as their curves are drawn.
enum class Kind { kRise, kTransit, kSet };
constexpr std::array<Kind, 3> kKinds = {Kind::kRise, Kind::kTransit, Kind::kSet};

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::kRise: return "rise";
    case Kind::kTransit: return "transit";
    case Kind::kSet: return "set";
  }
  return "";
}

// Dash patterns in SVG form, drawn and skipped lengths in turn; an empty pattern means a solid
// line, and callers then leave the attribute out. The curves and the legend both read them here,
// so they cannot differ.
std::string_view KindDashes(Kind kind) {
  switch (kind) {
    case Kind::kRise: return "";
    case Kind::kTransit: return "2 3";
    case Kind::kSet: return "8 4";
  }
  return "";
}

// Gives a reference into the day, not a copy, so it is valid only as long as the day is.
const std::vector<events::SkyEvent>& EventsOf(const events::ExactRiseSetDay& day, Kind kind) {
  switch (kind) {
    case Kind::kRise: return day.rises;
    case Kind::kTransit: return day.transits;
    case Kind::kSet: return day.sets;
  }
  return day.rises;
}

void Text(std::string& out, double x, double y, std::string_view anchor, double size, std::string_view text,
          std::string_view extra = "") {
  svg::Text(out, x, y, anchor, svg::Fixed(size, 0), text, extra);
}

// What the labels under the plot say of a conjunction or an opposition.
std::string_view ShortKind(events::EventKind kind) {
  // Every kind not named here, the plain conjunction among them, reads as conjunction.
  switch (kind) {
    case events::EventKind::kOpposition: return "opposition";
    case events::EventKind::kInferiorConjunction: return "inf. conjunction";
    case events::EventKind::kSuperiorConjunction: return "sup. conjunction";
    default: return "conjunction";
  }
}

}  // namespace

// Gathers and sorts all crossings of the year on each call; code that asks about many moments
// should build one SunLevels and keep it, as PlanetsYearSvg does.
SkyBand SunBandAt(const reports::PlanetsYear& year, double ut) { return SunLevels(year).BandAt(ut); }

std::string PlanetsYearSvg(const reports::PlanetsYear& year, double firstDayUt, const ChartPlace& place) {
  // At least one night for the horizontal scale, even when the year is empty. The loops run to
  // year.nights, so an empty year gives the axes and legend without any columns.
  const int nights = std::max(year.nights, 1);
  const int zone = place.timeZone;
  const SunLevels sun(year);
  // firstDayUt is the UT of zone midnight opening the first day, so half a day later is the noon
  // at which night 0 begins.
  auto noonOf = [&](int night) { return firstDayUt + night + 0.5; };
  // The zone turns the UT date back into the local one: with zone 1 and a firstDayUt ending in
  // .458333 the sum ends in .5, which is midnight in Julian dates. The added half second keeps a
  // rounding error from giving the day before.
  auto dateOf = [&](int night) { return shell::JulianToCalendar(firstDayUt + night + zone / 24.0 + 0.5 / 86400.0); };

  std::string years;
  if (year.nights > 0) {
    years = std::to_string(dateOf(0).year);
    // A second year is named only when the last night begins in another year than the first.
    if (dateOf(year.nights - 1).year != dateOf(0).year) years += "\u2013" + std::to_string(dateOf(year.nights - 1).year);
  }
  const std::string title = "The planets\u2019 year" + (years.empty() ? "" : " " + years);
  const double longitude = ephemeris::ReduceLongitude(place.longitude);
  const std::string subtitle = "Latitude " + svg::Angle(place.latitude, 'N', 'S') + ", longitude " +
                               svg::Angle(longitude, 'E', 'W') + ", zone time " + svg::ZoneText(zone) +
                               "; each night from noon to noon";
  std::string out;
  {
    const std::string w = svg::Fixed(G::kWidth, 0), h = svg::Fixed(G::kHeight, 0);
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" fill=\"#000000\">\n";
    out += "<title>" + title + " \u2013 " + subtitle + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  }
  Text(out, G::kPlotLeft + G::kPlotWidth / 2.0, 34.0, "middle", 22, title, " font-weight=\"bold\"");
  Text(out, G::kPlotLeft + G::kPlotWidth / 2.0, 60.0, "middle", 15, subtitle);
  const double plotRight = G::kPlotLeft + G::kPlotWidth;
  const double plotBottom = G::kPlotTop + G::kPlotHeight;

  // The bands: one column of runs per night, each reaching a little into the next, which covers it.
  out += "<g shape-rendering=\"crispEdges\">\n";
  // The whole plot is painted as night first, so the loop below can pass over the runs of night.
  out += "<rect x=\"" + Number(G::kPlotLeft) + "\" y=\"" + Number(G::kPlotTop) + "\" width=\"" + Number(G::kPlotWidth) +
         "\" height=\"" + Number(G::kPlotHeight) + "\" fill=\"" + std::string(BandColour(SkyBand::kNight)) + "\"/>\n";
  for (int i = 0; i < year.nights; ++i) {
    const double from = noonOf(i), to = from + 1.0;
    // The crossings with the two noons around them cut the night into pieces: n crossings give n +
    // 1 pieces.
    std::vector<double> cuts = sun.CutsWithin(from, to);
    cuts.insert(cuts.begin(), from);
    cuts.push_back(to);
    const double x = G::DayX(i, nights);
    // The last night gets no overlap, so the colours end at the edge of the plot.
    const double width = G::DayX(i + 1, nights) - x + (i + 1 < nights ? 0.5 : 0.0);
    std::size_t k = 0;
    while (k + 1 < cuts.size()) {
      // No crossing lies inside a piece, so its middle speaks for all of it and keeps clear of
      // rounding at the ends. Neighbouring pieces of the same band are joined into one rectangle.
      const SkyBand band = sun.BandAt((cuts[k] + cuts[k + 1]) / 2.0);
      std::size_t end = k + 1;
      while (end + 1 < cuts.size() && sun.BandAt((cuts[end] + cuts[end + 1]) / 2.0) == band) ++end;
      if (band != SkyBand::kNight) {
        // Days since noon become hours on the vertical scale: a sunset 0.25 day after noon ends
        // the first run at hour 6.
        const double y0 = G::HourY((cuts[k] - from) * 24.0), y1 = G::HourY((cuts[end] - from) * 24.0);
        out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y0) + "\" width=\"" + Number(width) + "\" height=\"" +
               Number(y1 - y0) + "\" fill=\"" + std::string(BandColour(band)) + "\"/>\n";
      }
      k = end;
    }
  }
  out += "</g>\n";

  // Hour lines, midnight stronger, the zone hours on the left.
  for (int h = 0; h <= 24; h += 2) {
    const double y = G::HourY(h);
    // The hours 0 and 24 lie on the frame, so they get a tick and a number but no line across.
    if (h > 0 && h < 24) {
      svg::Line(out, G::kPlotLeft, y, plotRight, y,
           h == 12 ? "stroke=\"#ffffff\" stroke-opacity=\"0.45\" stroke-width=\"0.9\""
                   : "stroke=\"#ffffff\" stroke-opacity=\"0.18\" stroke-width=\"0.6\"");
    }
    svg::Line(out, G::kPlotLeft - 6.0, y, G::kPlotLeft, y, "stroke=\"#000000\" stroke-width=\"1\"");
    // h counts from noon, so 12 is added and the sum wrapped at 24: h = 0 gives 12 h, h = 12 gives
    // 0 h and h = 14 gives 2 h.
    Text(out, G::kPlotLeft - 10.0, y + 4.5, "end", 13, std::to_string((12 + h) % 24) + " h");
  }
  out += "<text transform=\"translate(24," + Number(G::kPlotTop + G::kPlotHeight / 2.0) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"14\">Zone time (" + svg::ZoneText(zone) + ")</text>\n";

  // Months: a tick at each first, the name in the middle of its nights.
  std::vector<int> starts;
  for (int i = 0; i < year.nights; ++i) {
    if (i == 0 || dateOf(i).day == 1) starts.push_back(i);
  }
  // The end of the last night closes the last month, so each month reaches from its own entry to
  // the next.
  starts.push_back(year.nights);
  for (std::size_t m = 0; m + 1 < starts.size(); ++m) {
    const double x0 = G::DayX(starts[m], nights), x1 = G::DayX(starts[m + 1], nights);
    const shell::CalendarDate date = dateOf(starts[m]);
    // The first entry may fall within a month; it then has a name but no tick, because no month
    // begins there.
    if (date.day == 1) {
      if (starts[m] > 0) {
        svg::Line(out, x0, G::kPlotTop, x0, plotBottom, "stroke=\"#ffffff\" stroke-opacity=\"0.25\" stroke-width=\"0.6\"");
      }
      svg::Line(out, x0, plotBottom, x0, plotBottom + 8.0, "stroke=\"#000000\" stroke-width=\"1\"");
    }
    // A month with less than 26 units of width, such as a few days at either end, goes without a
    // name that would run into its neighbour.
    if (x1 - x0 >= 26.0) Text(out, (x0 + x1) / 2.0, plotBottom + 22.0, "middle", 13, date.monthName);
  }

  // The planets' curves within the night: a point for each night whose event falls while the Sun
  // is below the horizon; a run breaks at a night without one.
  for (std::size_t p = 0; p < reports::kYearPlanets.size(); ++p) {
    const std::int16_t body = reports::kYearPlanets[p];
    const std::vector<events::ExactRiseSetDay>& rows = year.planets[p];
    const std::string name(BodyName(body));
    const std::string colour(BodyColour(body));
    for (Kind kind : kKinds) {
      struct Point {
        double x, y, ut;
      };
      // Starts with one empty run so that back() is valid from the first night on.
      std::vector<std::vector<Point>> runs(1);
      for (int i = 0; i < year.nights; ++i) {
        const double from = noonOf(i), to = from + 1.0;
        double found = std::nan("");
        // A night covers the evening of day i and the morning of day i + 1, so both rows are
        // searched, the second only if it exists. The search ends at the first event that fits.
        for (int d = i; d <= i + 1 && d < static_cast<int>(rows.size()) && std::isnan(found); ++d) {
          for (const events::SkyEvent& e : EventsOf(rows[static_cast<std::size_t>(d)], kind)) {
            const double ut = e.jd - year.tdtMinusUt;
            // The start of the night is included and its end is not, so an event exactly at noon
            // belongs to one night only. Level 0 is the horizon, so events in twilight are kept.
            if (ut >= from && ut < to && !sun.Above(0, ut)) {
              found = ut;
              break;
            }
          }
        }
        // A new run is opened only after one that has points, so a long gap does not pile up empty
        // runs.
        if (std::isnan(found)) {
          if (!runs.back().empty()) runs.emplace_back();
          continue;
        }
        // An event that moves by hours from one night to the next (at the noon edges, or where a
        // planet turns circumpolar) is not joined across.
        const double y = G::HourY((found - from) * 24.0);
        // The limit is turned from hours into a distance on the chart. A rise that moves from hour
        // 3.0 to 2.9 is joined; one that jumps from hour 23.9 to 0.1 begins a new run.
        if (!runs.back().empty() && std::fabs(y - runs.back().back().y) > G::HourY(kLargestStep) - G::HourY(0.0)) {
          runs.emplace_back();
        }
        runs.back().push_back(Point{G::DayX(i + 0.5, nights), y, found});
      }
      const std::string dashes(KindDashes(kind));
      const std::string dash = dashes.empty() ? "" : " stroke-dasharray=\"" + dashes + "\"";
      out += "<g>\n";
      for (const auto& run : runs) {
        // A lone point makes no line and shows only as its dot; an empty run at the end draws
        // nothing.
        if (run.size() > 1) {
          std::string points;
          for (const Point& q : run) points += Number(q.x) + "," + Number(q.y) + " ";
          // The white edge keeps the dashes: the gaps show the band beneath.
          out += "<polyline fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3.6\" stroke-opacity=\"0.7\"" + dash +
                 " points=\"" + points + "\"/>\n";
          out += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.8\"" + dash + " points=\"" + points +
                 "\"/>\n";
        }
        // Each dot carries a title with the planet, the event and its zone time, which viewers can
        // show as a tip under the pointer.
        for (const Point& q : run) {
          out += "<circle cx=\"" + Number(q.x) + "\" cy=\"" + Number(q.y) + "\" r=\"1.3\" fill=\"" + colour +
                 "\"><title>" + name + " " + std::string(KindName(kind)) + " " + svg::ZoneDateTime(q.ut, zone) + " " +
                 svg::ZoneText(zone) + "</title></circle>\n";
        }
      }
      out += "</g>\n";
    }
  }

  // Drawn after the bands and curves so that the edge of the plot stays whole on top of them.
  out += "<rect x=\"" + Number(G::kPlotLeft) + "\" y=\"" + Number(G::kPlotTop) + "\" width=\"" + Number(G::kPlotWidth) +
         "\" height=\"" + Number(G::kPlotHeight) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";

  // The new and full Moons above the plot, the conjunctions and oppositions below it, each at the
  // night that holds it; a label that would touch the one before it moves right.
  double lastLabel = -1e9;
  for (const events::PhenomenonRow& row : year.phenomena) {
    const double ut = row.jd - year.tdtMinusUt;
    // floor and not a bare cast: an event 0.3 day before the first noon must give -1 and be
    // dropped, while a cast would cut it to 0 and place it in the first night.
    const int night = static_cast<int>(std::floor(ut - noonOf(0)));
    if (night < 0 || night >= year.nights) continue;
    const double x = G::DayX(night + 0.5, nights);
    const std::string when = svg::ZoneDateTime(ut, zone) + " " + svg::ZoneText(zone);
    if (row.kind == events::EventKind::kNewMoon || row.kind == events::EventKind::kFullMoon) {
      const bool full = row.kind == events::EventKind::kFullMoon;
      out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(G::kPlotTop - 12.0) + "\" r=\"5\" fill=\"" +
             (full ? "#ffffff" : "#000000") + "\" stroke=\"#000000\" stroke-width=\"1\"><title>" +
             (full ? "Full Moon " : "New Moon ") + when + "</title></circle>\n";
      continue;
    }
    const std::string colour(BodyColour(row.body));
    svg::Line(out, x, G::kPlotTop, x, plotBottom,
         "stroke=\"" + colour + "\" stroke-width=\"1\" stroke-opacity=\"0.55\" stroke-dasharray=\"1 3\"");
    svg::Line(out, x, plotBottom, x, plotBottom + 30.0, "stroke=\"" + colour + "\" stroke-width=\"1.6\"");
    const std::string label = std::string(BodyName(row.body)) + " " + std::string(ShortKind(row.kind));
    // Labels stand at least 13 units apart: after one at 100, an event at x = 103 would want 107
    // and gets 113. This relies on the rows being in time order, since an earlier event coming
    // later would be pushed past its successor. The tick itself stays at x.
    const double labelX = std::max(x + 4.0, lastLabel + 13.0);
    lastLabel = labelX;
    out += "<text transform=\"translate(" + Number(labelX) + "," + Number(plotBottom + 34.0) +
           ") rotate(90)\" font-size=\"11\"><title>" + svg::XmlText(EventWords(row)) + ", " + when + "</title>" + label +
           "</text>\n";
  }

  // The legend, right of the plot: the bands, the planets, the kinds of curve, the Moon's marks.
  const double lx = plotRight + 16.0;
  // Runs down the legend: each entry is drawn at y and then moves it on, so an entry added here
  // shifts those below it.
  double y = G::kPlotTop;
  for (SkyBand band : kBands) {
    out += "<rect x=\"" + Number(lx) + "\" y=\"" + Number(y) + "\" width=\"18\" height=\"18\" fill=\"" +
           std::string(BandColour(band)) + "\" stroke=\"#000000\" stroke-width=\"0.6\"/>\n";
    Text(out, lx + 24.0, y + 13.0, "start", 12, BandName(band));
    y += 26.0;
  }
  y += 12.0;
  // Same list and colours as the curves, so a planet added there appears here as well.
  for (std::int16_t body : reports::kYearPlanets) {
    svg::Line(out, lx, y + 9.0, lx + 18.0, y + 9.0, "stroke=\"" + std::string(BodyColour(body)) + "\" stroke-width=\"4\"");
    Text(out, lx + 24.0, y + 13.0, "start", 12, BodyName(body));
    y += 24.0;
  }
  y += 12.0;
  for (Kind kind : kKinds) {
    const std::string dashes(KindDashes(kind));
    svg::Line(out, lx, y + 9.0, lx + 18.0, y + 9.0,
         "stroke=\"#000000\" stroke-width=\"1.8\"" + (dashes.empty() ? std::string() : " stroke-dasharray=\"" + dashes + "\""));
    Text(out, lx + 24.0, y + 13.0, "start", 12, KindName(kind));
    y += 24.0;
  }
  y += 12.0;
  for (bool full : {true, false}) {
    out += "<circle cx=\"" + Number(lx + 9.0) + "\" cy=\"" + Number(y + 9.0) + "\" r=\"5\" fill=\"" +
           (full ? "#ffffff" : "#000000") + "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
    Text(out, lx + 24.0, y + 13.0, "start", 12, full ? "Full Moon" : "New Moon");
    y += 24.0;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace deskeph::cli
