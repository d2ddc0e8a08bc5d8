// The eclipses report from the command line: the window and the place of the request, the
// eclipse search on the program's objects, and the chosen view of its rows (the map of its
// first solar eclipse for svg).
#include "cli/ReportRun.h"
#include "ephemeris/DayNumber.h"
#include "events/EclipsePaths.h"
#include "events/Eclipses.h"
#include "platform/DataDirectory.h"
#include "shell/CoastlineFile.h"
#include "views/EclipseMap.h"
#include "views/EclipseViews.h"
#include "views/SvgText.h"

namespace deskeph::cli {

namespace {

// 0h UT of January 1 of a year, as a Julian date.

}  // namespace

bool PhenomenaWindow(const RunRequest& request, double& startUt, double& endUt, RunResult& result) {
  const CommandLineOptions& options = request.options;
  const ephemeris::YearEphemeris& year = request.year;
  // The window: the year of the tables, or from --start (UT) for --days days. A start without
  // --days runs to the end of the tables' year, or when it is past that, to the end of the span.
  const double yearEnd = ephemeris::NewYear(year.year + 1);
  startUt = options.startDate.value_or(ephemeris::NewYear(year.year));
  if (options.days) {
    endUt = startUt + *options.days;
  } else if (startUt < yearEnd) {
    endUt = yearEnd;
  } else {
    endUt = year.span.lastDate;
  }
  // A window must start inside the span of the tables, its dates as --version gives them taken
  // in UT; one that ends past it is cut there.
  const double firstUt = year.span.firstDate, lastUt = year.span.lastDate;
  result.window = {firstUt, lastUt, "UT", "span of the tables"};
  if (!(startUt >= firstUt && startUt < lastUt)) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return false;
  }
  return true;
}

bool PhenomenaSettings(const RunRequest& request, EclipseViewSettings& settings, RunResult& result) {
  if (!PhenomenaWindow(request, settings.startUt, settings.endUt, result)) return false;
  settings.zone = request.zone;
  // The circumstances seen from a place, when one is given.
  const CommandLineOptions& options = request.options;
  const shell::InitialValues& values = request.objects.initialValues;
  if (options.latitude || options.longitude || options.height) {
    settings.place = ephemeris::GeodeticPlace{values.latitude, values.longitude, values.height};
  }
  return true;
}

reports::ReportStatus SpanEndStatus(bool atStart, bool atEnd) {
  if (!atStart && !atEnd) return reports::ReportStatus::Done();
  return reports::ReportStatus::EndedAt(atStart ? ephemeris::SpanSide::kBefore : ephemeris::SpanSide::kAfter);
}

RunResult EclipsesRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  EclipseViewSettings settings;
  RunResult result;
  if (!PhenomenaSettings(request, settings, result)) return result;

  reports::ReportObjects& objects = request.objects;
  const events::EclipseList list =
      events::FindEclipses(objects.ephemeris, objects.places, settings.startUt, settings.endUt, settings.place);

  if (options.format == OutputFormat::kSvg) {
    // The map of the window's first solar eclipse, on the coastlines of the data directory.
    const events::EclipseRow* solar = nullptr;
    for (const events::EclipseRow& row : list.rows) {
      if (row.kind == events::EclipseKind::kSolar) {
        solar = &row;
        break;
      }
    }
    if (solar == nullptr) {
      result.problem = "--format svg: the window from " + svg::ZoneDateTime(settings.startUt, 0) + " to " +
                       svg::ZoneDateTime(settings.endUt, 0) + " UT has no solar eclipse to map";
      result.status = reports::ReportStatus::Refused(reports::Refusal::kNoSolarEclipse);
      return result;
    }
    std::vector<CoastRun> coastlines;
    if (!LoadCoastlines(CoastlinePath(platform::DataDirectory()), coastlines, result.problem)) {
      result.status = reports::ReportStatus::Refused(reports::Refusal::kDataFileUnreadable);
      return result;
    }
    const events::EclipsePath path = events::ComputeEclipsePath(objects.ephemeris, objects.places, *solar);
    result.out = EclipseMapSvg(*solar, path, coastlines, settings);
    return result;
  }
  switch (options.format) {
    case OutputFormat::kCsv: result.out = EclipseCsv(list.rows, settings); break;
    case OutputFormat::kIcs: result.out = EclipseIcs(list.rows, settings); break;
    default: result.out = EclipseText(list.rows, settings); break;
  }
  result.status = SpanEndStatus(list.endedAtSpanStart, list.endedAtSpanEnd);
  return result;
}

}  // namespace deskeph::cli
