// The eclipses report from the command line: the window and the place of the request, the
// eclipse search on the program's objects, and the chosen view of its rows.
#include "cli/ReportRun.h"
#include "ephemeris/DayNumber.h"
#include "events/Eclipses.h"
#include "views/EclipseViews.h"

namespace deskeph::cli {

namespace {

// 0h UT of January 1 of a year, as a Julian date.
double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

}  // namespace

RunResult EclipsesRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  const ephemeris::YearEphemeris& year = request.year;
  // The window: the year of the tables, or from --start (UT) for --days days. A start without
  // --days runs to the end of the tables' year, or when it is past that, to the end of the span.
  EclipseViewSettings settings;
  const double yearEnd = NewYear(year.year + 1);
  settings.startUt = options.startDate.value_or(NewYear(year.year));
  if (options.days) {
    settings.endUt = settings.startUt + *options.days;
  } else if (settings.startUt < yearEnd) {
    settings.endUt = yearEnd;
  } else {
    settings.endUt = year.span.lastDate;
  }
  // A window must start inside the span of the tables, its dates as --version gives them taken
  // in UT; one that ends past it is cut there.
  const double firstUt = year.span.firstDate, lastUt = year.span.lastDate;
  RunResult result;
  result.window = {firstUt, lastUt, "UT", "span of the tables"};
  if (!(settings.startUt >= firstUt && settings.startUt < lastUt)) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return result;
  }
  settings.zone = request.zone;
  // The circumstances seen from a place, when one is given.
  const shell::InitialValues& values = request.objects.initialValues;
  if (options.latitude || options.longitude || options.height) {
    settings.place = ephemeris::GeodeticPlace{values.latitude, values.longitude, values.height};
  }

  reports::ReportObjects& objects = request.objects;
  const events::EclipseList list =
      events::FindEclipses(objects.ephemeris, objects.places, settings.startUt, settings.endUt, settings.place);

  switch (options.format) {
    case OutputFormat::kCsv: result.out = EclipseCsv(list.rows, settings); break;
    case OutputFormat::kIcs: result.out = EclipseIcs(list.rows, settings); break;
    default: result.out = EclipseText(list.rows, settings); break;
  }
  if (list.endedAtSpanStart || list.endedAtSpanEnd) {
    result.status = reports::ReportStatus::EndedAt(list.endedAtSpanStart ? ephemeris::SpanSide::kBefore
                                                                          : ephemeris::SpanSide::kAfter);
  }
  return result;
}

}  // namespace deskeph::cli
