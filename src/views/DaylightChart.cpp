#include "views/DaylightChart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include "ephemeris/Geometry.h"
#include "views/SvgText.h"

namespace deskeph::cli {

namespace {

using reports::DayEvents;
using reports::EventMark;
using svg::Angle;
using svg::Number;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Levels of the Sun, from the horizon down to astronomical twilight; the band just below level k
// is the (k + 1)-th band.
constexpr int kLevelCount = 4;

// Hours during which the Sun stands above a level; empty unless from < to.
struct Above {
  double from = kInfinity;
  double to = -kInfinity;
  bool Contains(double hours) const { return from <= hours && hours < to; }
};

// When the Sun stands above a level during one day's pass, in the day's own hours. An unbounded
// end means the Sun is above the level for the whole of that half of the pass.
Above AboveLevel(const DayEvents& day, int level) {
  Above above;
  if (level == 0) {
    if (!std::isnan(day.riseHours)) {
      above.from = day.riseHours;
    } else if (day.riseMark == EventMark::kStaysUp) {
      above.from = -kInfinity;
    } else {
      return Above{};  // never rises, or nothing computed
    }
    if (!std::isnan(day.setHours)) {
      above.to = day.setHours;
    } else if (day.setMark == EventMark::kStaysUp) {
      above.to = kInfinity;
    } else {
      return Above{};
    }
    return above;
  }
  const auto morning = static_cast<std::size_t>(level - 1);
  const std::size_t evening = morning + 3;
  // Marks that mean the Sun is above the level (kSunStaysBelow means it never gets up to it).
  const auto aboveMark = [](EventMark mark) {
    return mark == EventMark::kStaysUp || mark == EventMark::kTwilightAllNight || mark == EventMark::kSunStaysAbove;
  };
  if (!std::isnan(day.twilightHours[morning])) {
    above.from = day.twilightHours[morning];
  } else if (aboveMark(day.twilightMarks[morning])) {
    // Up since the day before, or on a day that crosses the horizon never as low as the level,
    // or on a day that does not cross it always above the level.
    above.from = -kInfinity;
  } else {
    return Above{};  // the Sun never gets up to the level, or no twilight computed
  }
  if (!std::isnan(day.twilightHours[evening])) {
    above.to = day.twilightHours[evening];
  } else if (aboveMark(day.twilightMarks[evening])) {
    // The Sun stays up, or above the level, for the rest of the pass. After a timed set these
    // marks come only on days the Sun sinks past the horizon hardly at all (the table then
    // finds no crossing of the level): it stays above the level there too.
    above.to = kInfinity;
  } else {
    return Above{};
  }
  return above;
}

// One day's events placed on the hours of the day being drawn: offset -24 for the day before,
// +24 for the day after.
struct Pass {
  const DayEvents* events = nullptr;
  double offset = 0.0;
  double Transit() const { return events->transitHours + offset; }
};

std::array<Pass, 3> PassesAround(const DayEvents* before, const DayEvents& day, const DayEvents* after) {
  return {Pass{before != nullptr ? before : &day, -24.0}, Pass{&day, 0.0},
          Pass{after != nullptr ? after : &day, 24.0}};
}

// The pass whose transit is nearest to the hour, or -1 when no pass has a transit.
int NearestPass(const std::array<Pass, 3>& passes, double hours) {
  int nearest = -1;
  double distance = kInfinity;
  for (int i = 0; i < 3; ++i) {
    const double d = std::fabs(hours - passes[static_cast<std::size_t>(i)].Transit());
    if (d < distance) {
      distance = d;
      nearest = i;
    }
  }
  return nearest;
}

// The level's hours of a pass on the drawn day. The pass the hour is read from keeps its
// unbounded ends; another pass contributes only its own half days, and its timed events as they
// are, which may reach past the midnight between the two.
Above PassAbove(const Pass& pass, int level, bool nearest) {
  Above above = AboveLevel(*pass.events, level);
  if (!(above.from < above.to)) return Above{};
  const double transit = pass.events->transitHours;
  if (!nearest) {
    if (std::isinf(above.from)) above.from = transit - 12.0;
    if (std::isinf(above.to)) above.to = transit + 12.0;
  }
  above.from += pass.offset;
  above.to += pass.offset;
  return above;
}

// The zone as this chart has always named it, "UT+1", "UT-5": an ASCII minus, where the other
// pictures (svg::ZoneText) write U+2212.
std::string ZoneText(std::int16_t zone) {
  if (zone == 0) return "UT";
  char text[16];
  std::snprintf(text, sizeof text, "UT%+d", static_cast<int>(zone));
  return text;
}

constexpr std::array<SkyBand, kSkyBandCount> kBands = {SkyBand::kDay, SkyBand::kCivil, SkyBand::kNautical,
                                                       SkyBand::kAstronomical, SkyBand::kNight};

// What each band means, under its name in the legend.
std::string_view BandRange(SkyBand band) {
  switch (band) {
    case SkyBand::kDay: return "Sun above the horizon";
    case SkyBand::kCivil: return "Sun 0\u00b0 to \u22126\u00b0";
    case SkyBand::kNautical: return "Sun \u22126\u00b0 to \u221212\u00b0";
    case SkyBand::kAstronomical: return "Sun \u221212\u00b0 to \u221218\u00b0";
    case SkyBand::kNight: return "Sun below \u221218\u00b0";
  }
  return "";
}

// The three curves: their colour, dash pattern and legend text.
struct CurveStyle {
  std::string_view colour;
  std::string_view dashes;
  std::string_view name;
  bool edged;  // drawn on a white edge
};
// Sunrise and sunset run between the two lightest bands; the transit also crosses polar nights.
constexpr CurveStyle kRiseStyle{"#d94801", "", "Sunrise", false};
constexpr CurveStyle kSetStyle{"#d94801", "7 4", "Sunset", false};
constexpr CurveStyle kTransitStyle{"#000000", "2 3", "Local transit", true};

using G = ChartGeometry;

// A curve through one event of each day: a point at the day (moved to the day before or after
// for times outside 0..24 h) and its zone hour; the curve breaks where a day has no such event
// and where the time wraps past midnight.
void WriteCurve(std::string& svg, const std::vector<DayEvents>& rows, double DayEvents::*hoursOf,
                const CurveStyle& style) {
  const int dayCount = static_cast<int>(rows.size());
  std::vector<std::vector<std::pair<double, double>>> runs(1);
  double lastHour = 0.0;
  for (int i = 0; i < dayCount; ++i) {
    const double hours = rows[static_cast<std::size_t>(i)].*hoursOf;
    if (std::isnan(hours)) {
      if (!runs.back().empty()) runs.emplace_back();
      continue;
    }
    const double shift = std::floor(hours / 24.0);
    const double hour = hours - 24.0 * shift;
    if (!runs.back().empty() && std::fabs(hour - lastHour) > 12.0) runs.emplace_back();
    runs.back().emplace_back(G::DayX(i + shift + 0.5, dayCount), G::HourY(hour));
    lastHour = hour;
  }
  const std::string dash = style.dashes.empty() ? "" : " stroke-dasharray=\"" + std::string(style.dashes) + "\"";
  for (const auto& run : runs) {
    if (run.empty()) continue;
    std::string points;
    for (const auto& [x, y] : run) points += Number(x) + "," + Number(y) + " ";
    if (run.size() == 1) {
      svg += "<circle cx=\"" + Number(run[0].first) + "\" cy=\"" + Number(run[0].second) + "\" r=\"1.5\" fill=\"" +
             std::string(style.colour) + "\"/>\n";
      continue;
    }
    // A white edge keeps a curve that crosses the dark bands legible there.
    if (style.edged) {
      svg += "<polyline fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3.5\" stroke-opacity=\"0.8\" points=\"" +
             points + "\"/>\n";
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(style.colour) + "\" stroke-width=\"1.6\"" + dash +
           " points=\"" + points + "\"/>\n";
  }
}

}  // namespace

std::string_view BandColour(SkyBand band) {
  // ColorBrewer's five-class yellow-green-blue scale.
  switch (band) {
    case SkyBand::kDay: return "#ffffcc";
    case SkyBand::kCivil: return "#a1dab4";
    case SkyBand::kNautical: return "#41b6c4";
    case SkyBand::kAstronomical: return "#2c7fb8";
    case SkyBand::kNight: return "#253494";
  }
  return "#000000";
}

std::string_view BandName(SkyBand band) {
  switch (band) {
    case SkyBand::kDay: return "Day";
    case SkyBand::kCivil: return "Civil twilight";
    case SkyBand::kNautical: return "Nautical twilight";
    case SkyBand::kAstronomical: return "Astronomical twilight";
    case SkyBand::kNight: return "Night";
  }
  return "";
}

SkyBand BandAt(const DayEvents* before, const DayEvents& day, const DayEvents* after, double hours) {
  const std::array<Pass, 3> passes = PassesAround(before, day, after);
  const int nearest = NearestPass(passes, hours);
  if (nearest < 0) return SkyBand::kNight;
  for (int level = 0; level < kLevelCount; ++level) {
    for (int i = 0; i < 3; ++i) {
      if (PassAbove(passes[static_cast<std::size_t>(i)], level, i == nearest).Contains(hours)) {
        return kBands[static_cast<std::size_t>(level)];
      }
    }
  }
  return SkyBand::kNight;
}

std::vector<BandSpan> DayBands(const DayEvents* before, const DayEvents& day, const DayEvents* after) {
  // The band can change only at an event time or where the nearest transit changes.
  const std::array<Pass, 3> passes = PassesAround(before, day, after);
  std::vector<double> cuts = {0.0, 24.0};
  for (std::size_t i = 0; i < passes.size(); ++i) {
    if (i + 1 < passes.size()) cuts.push_back((passes[i].Transit() + passes[i + 1].Transit()) / 2.0);
    for (int level = 0; level < kLevelCount; ++level) {
      for (bool nearest : {false, true}) {
        const Above above = PassAbove(passes[i], level, nearest);
        cuts.push_back(above.from);
        cuts.push_back(above.to);
      }
    }
  }
  std::erase_if(cuts, [](double x) { return !(x >= 0.0 && x <= 24.0); });
  std::sort(cuts.begin(), cuts.end());
  std::vector<BandSpan> spans;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double from = cuts[i], to = cuts[i + 1];
    if (!(to > from)) continue;
    const SkyBand band = BandAt(before, day, after, (from + to) / 2.0);
    if (!spans.empty() && spans.back().band == band) {
      spans.back().to = to;
    } else {
      spans.push_back(BandSpan{from, to, band});
    }
  }
  return spans;
}

ChartDays ChartDaysOf(const std::vector<DayEvents>& computed, bool east, int lineCount) {
  ChartDays days;
  if (computed.empty()) return days;
  const std::size_t wanted = lineCount > 0 ? static_cast<std::size_t>(lineCount) : 0;
  std::size_t first = 1;
  if (east) {
    first = 0;
  } else {
    days.dayBefore = computed.front();
    days.hasDayBefore = true;
  }
  const std::size_t end = std::min(computed.size(), first + wanted);
  if (first < end) {
    days.rows.assign(computed.begin() + static_cast<std::ptrdiff_t>(first),
                     computed.begin() + static_cast<std::ptrdiff_t>(end));
  }
  if (end < computed.size()) {
    days.dayAfter = computed[end];
    days.hasDayAfter = true;
  }
  return days;
}

std::int16_t ComputeChartDays(reports::RiseSetComputation& computation, int lineCount, ChartDays& days) {
  std::vector<DayEvents> computed;  // from the day before the first row on
  if (lineCount > 0) computed.reserve(static_cast<std::size_t>(lineCount) + 1);
  const std::int16_t status =
      reports::RunRiseSetDays(computation, lineCount, [&](int dayNumber, const DayEvents& events) {
        if (dayNumber >= reports::kDaysBeforeFirstRow) computed.push_back(events);
      });
  days = ChartDaysOf(computed, computation.longitudeFraction() > 0.5, lineCount);
  return status;
}

void ChartRows::Row(const reports::RiseSetRow& row) {
  if (row.dayNumber < reports::kDaysBeforeFirstRow) return;
  if (row.transitOnly) east_ = true;
  computed_.push_back(row.events);
}

std::string DaylightChartSvg(const ChartDays& days, const ChartPlace& place) {
  const std::vector<DayEvents>& rows = days.rows;
  const int dayCount = static_cast<int>(rows.size());
  const double plotRight = G::kPlotLeft + G::kPlotWidth;
  const double plotBottom = G::kPlotTop + G::kPlotHeight;

  std::string years;
  if (!rows.empty()) {
    years = std::to_string(rows.front().year);
    if (rows.back().year != rows.front().year) years += "\u2013" + std::to_string(rows.back().year);
  }
  const std::string title = "Daylight and twilight" + (years.empty() ? "" : " " + years);
  // The longitude as the table takes it, within half a turn of Greenwich.
  const double longitude = ephemeris::ReduceLongitude(place.longitude);
  const std::string subtitle = "Latitude " + Angle(place.latitude, 'N', 'S') + ", longitude " +
                               Angle(longitude, 'E', 'W') + ", zone time " + ZoneText(place.timeZone);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string widthText = std::to_string(static_cast<int>(G::kWidth));
  const std::string heightText = std::to_string(static_cast<int>(G::kHeight));
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + widthText + "\" height=\"" + heightText +
         "\" viewBox=\"0 0 " + widthText + " " + heightText +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" fill=\"#000000\">\n";
  svg += "<title>" + title + " \u2013 " + subtitle + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(G::kWidth) + "\" height=\"" + Number(G::kHeight) +
         "\" fill=\"#ffffff\"/>\n";
  svg::Text(svg, G::kPlotLeft + G::kPlotWidth / 2.0, 36.0, "middle", "22", title, " font-weight=\"bold\"");
  svg::Text(svg, G::kPlotLeft + G::kPlotWidth / 2.0, 64.0, "middle", "15", subtitle);

  // The bands, one column of runs per day; each column reaches a little into the next, which
  // covers it, so that no seam of the background shows between days.
  svg += "<g shape-rendering=\"crispEdges\">\n";
  svg += "<rect x=\"" + Number(G::kPlotLeft) + "\" y=\"" + Number(G::kPlotTop) + "\" width=\"" +
         Number(G::kPlotWidth) + "\" height=\"" + Number(G::kPlotHeight) + "\" fill=\"" +
         std::string(BandColour(SkyBand::kNight)) + "\"/>\n";
  for (int i = 0; i < dayCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const DayEvents* before = i > 0 ? &rows[index - 1] : days.hasDayBefore ? &days.dayBefore : nullptr;
    const DayEvents* after = i + 1 < dayCount ? &rows[index + 1] : days.hasDayAfter ? &days.dayAfter : nullptr;
    const double x = G::DayX(i, dayCount);
    const double width = G::DayX(i + 1, dayCount) - x + (i + 1 < dayCount ? 0.5 : 0.0);
    for (const BandSpan& span : DayBands(before, rows[index], after)) {
      if (span.band == SkyBand::kNight) continue;
      svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(G::HourY(span.to)) + "\" width=\"" + Number(width) +
             "\" height=\"" + Number(G::HourY(span.from) - G::HourY(span.to)) + "\" fill=\"" +
             std::string(BandColour(span.band)) + "\"/>\n";
    }
  }
  svg += "</g>\n";

  // Hour lines, every sixth stronger, with the hours on the left.
  for (int hour = 0; hour <= 24; ++hour) {
    const double y = G::HourY(hour);
    if (hour > 0 && hour < 24) {
      svg::Line(svg, G::kPlotLeft, y, plotRight, y,
                hour % 6 == 0 ? "stroke=\"#000000\" stroke-opacity=\"0.35\" stroke-width=\"0.8\""
                              : "stroke=\"#000000\" stroke-opacity=\"0.15\" stroke-width=\"0.6\"");
    }
    if (hour % 2 == 0) {
      svg::Line(svg, G::kPlotLeft - 6.0, y, G::kPlotLeft, y, "stroke=\"#000000\" stroke-width=\"1\"");
      svg::Text(svg, G::kPlotLeft - 10.0, y + 4.5, "end", "13", std::to_string(hour) + " h");
    }
  }
  svg += "<text transform=\"translate(24," + Number(G::kPlotTop + G::kPlotHeight / 2.0) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"14\">Zone time</text>\n";

  // Month ticks at the first of each month, the month's name in the middle of its days (when
  // there is room for it), the year under the first month and each January.
  std::vector<int> monthStarts;
  for (int i = 0; i < dayCount; ++i) {
    if (i == 0 || rows[static_cast<std::size_t>(i)].day == 1) monthStarts.push_back(i);
  }
  monthStarts.push_back(dayCount);
  for (std::size_t m = 0; m + 1 < monthStarts.size(); ++m) {
    const int first = monthStarts[m], next = monthStarts[m + 1];
    const double x0 = G::DayX(first, dayCount), x1 = G::DayX(next, dayCount);
    const DayEvents& day = rows[static_cast<std::size_t>(first)];
    if (day.day == 1 && first > 0) {
      svg::Line(svg, x0, G::kPlotTop, x0, plotBottom,
                "stroke=\"#000000\" stroke-opacity=\"0.25\" stroke-width=\"0.6\"");
    }
    if (day.day == 1) svg::Line(svg, x0, plotBottom, x0, plotBottom + 8.0, "stroke=\"#000000\" stroke-width=\"1\"");
    if (x1 - x0 >= 26.0) {
      svg::Text(svg, (x0 + x1) / 2.0, plotBottom + 22.0, "middle", "13", day.monthName);
      if (m == 0 || day.monthName == "Jan") {
        svg::Text(svg, (x0 + x1) / 2.0, plotBottom + 40.0, "middle", "12", std::to_string(day.year));
      }
    }
  }

  WriteCurve(svg, rows, &DayEvents::riseHours, kRiseStyle);
  WriteCurve(svg, rows, &DayEvents::setHours, kSetStyle);
  WriteCurve(svg, rows, &DayEvents::transitHours, kTransitStyle);

  svg += "<rect x=\"" + Number(G::kPlotLeft) + "\" y=\"" + Number(G::kPlotTop) + "\" width=\"" +
         Number(G::kPlotWidth) + "\" height=\"" + Number(G::kPlotHeight) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";

  // The legend, right of the plot: the bands from light to dark, then the curves.
  const double legendX = plotRight + 16.0;
  double y = G::kPlotTop + 4.0;
  for (SkyBand band : kBands) {
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(y) + "\" width=\"18\" height=\"18\" fill=\"" +
           std::string(BandColour(band)) + "\" stroke=\"#000000\" stroke-width=\"0.6\"/>\n";
    svg::Text(svg, legendX + 24.0, y + 9.0, "start", "12", BandName(band));
    svg::Text(svg, legendX + 24.0, y + 22.0, "start", "10", BandRange(band), " fill=\"#444444\"");
    y += 40.0;
  }
  y += 10.0;
  for (const CurveStyle* style : {&kRiseStyle, &kSetStyle, &kTransitStyle}) {
    const std::string dash =
        style->dashes.empty() ? "" : " stroke-dasharray=\"" + std::string(style->dashes) + "\"";
    svg::Line(svg, legendX, y + 9.0, legendX + 18.0, y + 9.0,
              "stroke=\"" + std::string(style->colour) + "\" stroke-width=\"1.6\"" + dash);
    svg::Text(svg, legendX + 24.0, y + 13.0, "start", "12", style->name);
    y += 26.0;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace deskeph::cli
