// The year's daylight as a picture: an SVG chart of day, the three twilights and night over the
// dates of a rise-and-set table of the Sun, with the sunrise, sunset and local transit curves.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportContext.h"
#include "reports/ReportRows.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::cli {

// Where the Sun stands, from the lightest band to the darkest: above the horizon, or above -6,
// -12 or -18 degrees, or below all of them.
enum class SkyBand : std::uint8_t { kDay, kCivil, kNautical, kAstronomical, kNight };
inline constexpr int kSkyBandCount = 5;

// The fill of a band, "#rrggbb": a sequential scale from light to dark that keeps its order in
// grey print and for readers who do not tell red from green.
std::string_view BandColour(SkyBand band);
std::string_view BandName(SkyBand band);

// The band at a zone hour (0..24 from 0h) of a tabulated day, from that day's events and those
// of the days before and after it (null at the ends of a run: the day itself then stands in for
// its missing neighbour). Each day's events describe the Sun for half a day either side of its
// local transit; an hour is read from the day whose transit is nearest, and an event of a
// neighbouring day that spills past midnight (the "p" and "f" times) is honoured as well.
SkyBand BandAt(const reports::DayEvents* before, const reports::DayEvents& day, const reports::DayEvents* after,
               double hours);

// One run of a band within a day, zone hours from..to.
struct BandSpan {
  double from = 0.0;
  double to = 0.0;
  SkyBand band = SkyBand::kNight;
};

// The day's 0..24 hours cut where the band changes (the event times of the day and its
// neighbours), each run with its band as BandAt gives it; neighbouring runs differ.
std::vector<BandSpan> DayBands(const reports::DayEvents* before, const reports::DayEvents& day,
                               const reports::DayEvents* after);

// The observer of the chart: degrees north and east, zone hours east of UT.
struct ChartPlace {
  double latitude = 0.0;
  double longitude = 0.0;
  std::int16_t timeZone = 0;
};

// The chart's fixed geometry, in SVG user units: the same for every place and year, so that
// charts may be laid side by side. The plot runs from 0h zone time at its foot to 24h at its top.
struct ChartGeometry {
  static constexpr double kWidth = 1200.0;
  static constexpr double kHeight = 720.0;
  static constexpr double kPlotLeft = 80.0;
  static constexpr double kPlotTop = 90.0;
  static constexpr double kPlotWidth = 930.0;
  static constexpr double kPlotHeight = 576.0;
  // The left edge of day index (0 for the first tabulated day) of dayCount.
  static double DayX(double index, int dayCount) { return kPlotLeft + kPlotWidth * index / dayCount; }
  static double HourY(double hours) { return kPlotTop + kPlotHeight * (24.0 - hours) / 24.0; }
};

// What the chart draws: the days of the Sun with twilight from the start date on, in order, and
// the days just before and after them (for the hours past their midnights), when known.
struct ChartDays {
  std::vector<reports::DayEvents> rows;
  reports::DayEvents dayBefore;
  bool hasDayBefore = false;
  reports::DayEvents dayAfter;
  bool hasDayAfter = false;
};

// Runs the table's day loop (StartRiseSet already called for the Sun) for lineCount rows into
// days. West of Greenwich the table's rows are the chart's days, the day computed before them
// the day before. East of it the table's rows begin a day after the start date (the day before
// them gets only its transit printed): the chart then begins with that day, the start date, and
// keeps the table's last row as the day after, so that lineCount days from the start are drawn
// either way. Returns 0, or the status that ended the run early (days then holds what was
// computed).
std::int16_t ComputeChartDays(reports::RiseSetComputation& computation, int lineCount, ChartDays& days);

// The SVG document of the chart of days for the place: title, axes, bands, curves and legend.
std::string DaylightChartSvg(const ChartDays& days, const ChartPlace& place);

// The days a chart of lineCount days draws, from the computed days (the day before the first
// row on): east says that the table's first row is that day's transit alone.
ChartDays ChartDaysOf(const std::vector<reports::DayEvents>& computed, bool east, int lineCount);

// A view of the rise-set table's rows: the days of its chart.
class ChartRows final : public reports::RowObserver {
 public:
  void Row(const reports::RiseSetRow& row) override;
  ChartDays Days(int lineCount) const { return ChartDaysOf(computed_, east_, lineCount); }

 private:
  std::vector<reports::DayEvents> computed_;
  bool east_ = false;
};

}  // namespace deskeph::cli
