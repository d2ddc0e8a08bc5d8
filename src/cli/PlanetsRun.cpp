// The planets' year from the command line: the place, the zone and the days of the request, the
// rows computed once, and the chosen view of them (svg, text, records or csv).
#include <cmath>

#include "cli/ReportRun.h"
#include "ephemeris/DayNumber.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "platform/CodePage437.h"
#include "reports/PlanetsYear.h"
#include "views/PlanetsYearChart.h"
#include "views/PlanetsYearViews.h"

namespace deskeph::cli {

namespace {

// The most nights one run draws.
constexpr int kMostNights = 400;

}  // namespace

RunResult PlanetsRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  shell::InitialValues values = request.objects.initialValues;
  values.timeZone = static_cast<std::int16_t>(request.zone);
  const int zone = request.zone;
  const double tdtMinusUt = request.year.deltaT / 86400.0;
  RunResult result;
  result.window = {request.year.span.firstDate - tdtMinusUt, request.year.span.lastDate - tdtMinusUt, "UT",
                   "span of the tables"};
  reports::PlanetsYearRequest days;
  days.place = ephemeris::GeodeticPlace{values.latitude, ephemeris::ReduceLongitude(values.longitude), values.height};
  // The days of the year of the tables in zone time, or from the zone day of --start for --lines
  // days (365 without --lines).
  const int y = request.year.year;
  if (options.startDate) {
    days.firstDayUt = std::floor(*options.startDate + zone / 24.0 - 0.5) + 0.5 - zone / 24.0;
    days.days = options.lineCount.value_or(365);
  } else {
    days.firstDayUt = ephemeris::NewYear(y) - zone / 24.0;
    days.days = options.lineCount.value_or(static_cast<int>(ephemeris::DaysOfYear(y)));
  }
  if (days.days > kMostNights) {
    result.problem = "--lines: the planets report draws at most " + std::to_string(kMostNights) + " nights";
    result.status = reports::ReportStatus::Refused(reports::Refusal::kTooManyLines);
    return result;
  }

  // The program objects of the run, whose messages at the span's edge are not wanted.
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris(silent, request.year);
  ephemeris::PrecessionNutation precessionNutation;
  ephemeris::PlaceComputation places(ephemeris, precessionNutation, request.objects.stars);
  const reports::PlanetsYear year = reports::ComputePlanetsYear(places, ephemeris, days);
  if (year.nights == 0) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return result;
  }

  switch (options.format) {
    case OutputFormat::kSvg:
      result.out = PlanetsYearSvg(year, days.firstDayUt, ChartPlace{values.latitude, values.longitude, values.timeZone});
      break;
    case OutputFormat::kCsv: result.out = PlanetsYearCsv(year, zone); break;
    case OutputFormat::kRecords:
      for (const std::string& line : PlanetsYearText(year, values)) result.out += " " + line + "\r\n";
      break;
    default: {
      const platform::ScreenCharset charset = platform::ScreenCharsetOfLocale();
      for (const std::string& line : PlanetsYearText(year, values)) {
        platform::AppendCp437ForScreen(result.out, line, charset);
        result.out += '\n';
      }
      break;
    }
  }
  if (year.nights < days.days) result.status = reports::ReportStatus::EndedAt(ephemeris::SpanSide::kAfter);
  return result;
}

}  // namespace deskeph::cli
