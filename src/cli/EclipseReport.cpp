#include "cli/EclipseReport.h"

#include <cstdio>

#include "cli/AnsweringConsole.h"
#include "cli/CommandLineRun.h"
#include "cli/EclipseMap.h"
#include "cli/EclipseViews.h"
#include "ephemeris/DayNumber.h"
#include "events/Eclipses.h"
#include "reports/Session.h"

namespace deskeph::cli {

namespace {

// 0h UT of January 1 of a year, as a Julian date.
double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

}  // namespace

int ReportWindow(const CommandLineOptions& options, const ephemeris::YearEphemeris& year, double& startUt,
                 double& endUt, std::string& errors) {
  // The window: the year of the tables, or from --start (UT) for --days days. A start without
  // --days runs to the end of the tables' year, or when it is past that, to the end of the span.
  const double yearEnd = NewYear(year.year + 1);
  startUt = options.startDate.value_or(NewYear(year.year));
  if (options.days) {
    endUt = startUt + *options.days;
  } else if (startUt < yearEnd) {
    endUt = yearEnd;
  } else {
    endUt = year.span.lastDate;
  }
  // A window must start inside the span of the tables; one that ends past it is cut there.
  const double dayT = year.deltaT / 86400.0;
  const double firstUt = year.span.firstDate - dayT, lastUt = year.span.lastDate - dayT;
  if (!(startUt >= firstUt && startUt < lastUt)) {
    char message[160];
    std::snprintf(message, sizeof message, "deskeph: --start: the tables of %d are from JD %.1f to %.1f (UT)\n",
                  year.year, firstUt, lastUt);
    errors += message;
    return kExitUsage;
  }
  return kExitDone;
}

int RunEclipseReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                     const ephemeris::YearEphemeris& year) {
  EclipseViewSettings settings;
  const int status = ReportWindow(options, year, settings.startUt, settings.endUt, errors);
  if (status != kExitDone) return status;
  settings.zone = options.timeZone.value_or(0);
  if (options.latitude && options.longitude) {
    settings.place = ephemeris::GeodeticPlace{*options.latitude, *options.longitude, options.height.value_or(0.0)};
  }

  AnsweringConsole console(Answers{});
  reports::Session session(console, year);
  const events::EclipseList list =
      events::FindEclipses(session.ephemeris, session.places, settings.startUt, settings.endUt, settings.place);

  if (options.format == OutputFormat::kSvg) {
    return RunEclipseMap(list, settings, session.ephemeris, session.places, out, errors);
  }
  switch (options.format) {
    case OutputFormat::kCsv: out = EclipseCsv(list.rows, settings); break;
    case OutputFormat::kIcs: out = EclipseIcs(list.rows, settings); break;
    default: out = EclipseText(list.rows, settings); break;
  }
  if (list.endedAtSpanStart || list.endedAtSpanEnd) {
    errors += list.endedAtSpanStart ? "deskeph: Julian Date before first allowed date.\n"
                                    : "deskeph: Julian Date after last allowed date.\n";
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
