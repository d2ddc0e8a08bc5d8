// The sky from a place on the command line: altaz, tonight, riseset --exact and apparent
// --topocentric, each its rows computed once and given in the views of the format.
#include <cmath>
#include <optional>
#include <vector>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "cli/ReportRun.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/ExactRiseSet.h"
#include "platform/CodePage437.h"
#include "reports/AltAzTable.h"
#include "reports/RiseSetComputation.h"
#include "reports/Tonight.h"
#include "reports/TopocentricPlaces.h"
#include "shell/RecordLayout.h"
#include "shell/ReportSink.h"
#include "views/CsvTable.h"
#include "views/ExactDaylightChart.h"
#include "views/SkyViews.h"

namespace deskeph::cli {

namespace {

using sky::HasDisc;
using sky::Target;

using reports::Refusal;
using reports::ReportStatus;

// The program objects of one run: its own ephemeris state, whose messages at the span's edge
// are not wanted (the rows stop there and the run says so), full accuracy.
struct SkyObjects {
  explicit SkyObjects(reports::ReportObjects& objects)
      : ephemeris(silent, objects.ephemeris.Year()), places(ephemeris, precessionNutation, objects.stars) {}
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris;
  ephemeris::PrecessionNutation precessionNutation;
  ephemeris::PlaceComputation places;
};

// The lines of a view (code page 437, no carriage control) in the chosen format.
std::string Render(const std::vector<std::string>& lines, OutputFormat format) {
  std::string out;
  if (format == OutputFormat::kRecords) {
    for (const std::string& line : lines) out += " " + line + "\r\n";
    return out;
  }
  const platform::ScreenCharset charset = platform::ScreenCharsetOfLocale();
  for (const std::string& line : lines) {
    // Blank fields at the end of a line (an event that does not happen) are not shown.
    const std::size_t end = line.find_last_not_of(' ');
    platform::AppendCp437ForScreen(out, std::string_view(line).substr(0, end == std::string::npos ? 0 : end + 1), charset);
    out += '\n';
  }
  return out;
}

// Appends the records to the --output file, open in the report sink, as F2's file is written.
void AppendOutput(shell::ReportSink& sink, const std::vector<std::string>& lines) {
  if (!sink.fileOpen) return;
  static const shell::RecordLayout kLine("(1X,A)");
  for (const std::string& line : lines) sink.ToReport(kLine, {std::string_view(line)});
}

std::optional<Refusal> FindTarget(const std::string& object, reports::ReportObjects& objects, Target& target) {
  catalog::Name8 displayName{};
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::LookupObject(objects.catalog, objects.catalogFiles, catalog::MakeName8(object), code, displayName);
  if (code == catalog::kObjectNotFound) return Refusal::kNameNotFound;
  if (code == ephemeris::kEarth) return Refusal::kObserverOnEarth;
  if (!catalog::ObjectGivesPlace(objects.catalog, code)) return Refusal::kUncomputableRecord;
  target.code = code;
  target.name = Trimmed(catalog::View(displayName));
  return std::nullopt;
}

// The UT Julian date of 0h zone time of the zone day that holds the instant jd (taken as zone
// time when zoneDates, else as it is).
double ZoneMidnightUt(double jd, int zone) { return std::floor(jd - 0.5) + 0.5 - zone / 24.0; }

}  // namespace

RunResult SkyRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  shell::InitialValues values = request.objects.initialValues;
  values.longitude = ephemeris::ReduceLongitude(values.longitude);
  const ephemeris::GeodeticPlace place{values.latitude, values.longitude, values.height};
  const ReportKind kind = *options.report;
  SkyObjects objects(request.objects);
  const double tdtMinusUt = objects.ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  const int lines = values.lineCount;
  RunResult result;
  // A start outside the span of the tables (UT).
  result.window = {request.year.span.firstDate - tdtMinusUt, request.year.span.lastDate - tdtMinusUt, "UT",
                   "span of the tables"};
  if (lines < 1) return {ReportStatus::Refused(Refusal::kNoLines), {}, {}, {}};

  Target target;
  if (kind != ReportKind::kTonight) {
    if (const std::optional<Refusal> refusal = FindTarget(options.object, request.objects, target)) {
      return {ReportStatus::Refused(*refusal), {}, {}, {}};
    }
  }
  const auto refused = [&](Refusal why) {
    result.status = ReportStatus::Refused(why);
    return result;
  };
  // A start the exact rise and set cannot give: the window is the zone days they can, less the
  // days aside that the view also needs (the daylight chart's day before and day after).
  const auto refusedDay = [&](const events::ObserverSky& sky, double firstDayUt, int aside) {
    const events::ComputableDays days = events::ComputableDaysOf(sky, objects.ephemeris, firstDayUt);
    if (days.any && days.lastDayUt - days.firstDayUt >= 2.0 * aside - 0.5) {
      // In zone time: the dates of --start are zone dates.
      const double zoneClock = values.timeZone / 24.0;
      result.window = {days.firstDayUt + aside + zoneClock, days.lastDayUt - aside + 1.0 - 1.0 / 1440.0 + zoneClock,
                       "zone time",
                       aside == 0 ? "span of the tables for whole days"
                                  : "span of the tables for whole days with a day either side"};
    }
    return refused(Refusal::kOutsideSpan);
  };
  // Only the views that are asked for: the csv, or the records (also those of --output).
  const bool wantCsv = options.format == OutputFormat::kCsv;
  const bool wantText = !wantCsv || options.output.has_value();
  std::vector<std::string> text;
  std::string csv;
  bool endedEarly = false;

  if (kind == ReportKind::kAltAz) {
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    const std::vector<reports::AltAzRow> rows =
        reports::ComputeAltAz(sky, objects.ephemeris, values.startDate, values.interval, lines);
    endedEarly = static_cast<int>(rows.size()) < lines;
    if (rows.empty()) return refused(Refusal::kOutsideSpan);
    if (wantText) text = sky::AltAzText(target, values, rows);
    if (wantCsv) csv = sky::AltAzCsv(target, values.timeZone, rows);
  } else if (kind == ReportKind::kRiseSet) {
    if (options.twilight && target.code != ephemeris::kSun) return refused(Refusal::kTwilightSunOnly);
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    if (options.format == OutputFormat::kSvg) {
      const double firstDayUt = ZoneMidnightUt(values.startDate, values.timeZone);
      const std::vector<events::ExactRiseSetDay> rows =
          events::ComputeExactRiseSet(sky, objects.ephemeris, ExactDaylightChartRequest(firstDayUt, lines));
      std::string svg;
      if (!ExactDaylightChart(rows, tdtMinusUt, ChartPlace{values.latitude, values.longitude, values.timeZone}, svg)) {
        return refusedDay(sky, firstDayUt, 1);
      }
      result.out = svg;
      return result;
    }
    events::ExactRiseSetRequest days;
    days.firstDayUt = ZoneMidnightUt(values.startDate, values.timeZone);
    days.days = lines;
    days.upperLimb = HasDisc(target.code);
    days.twilight = options.twilight;
    days.refraction = &reports::Refraction;
    const std::vector<events::ExactRiseSetDay> rows = events::ComputeExactRiseSet(sky, objects.ephemeris, days);
    if (rows.empty()) return refusedDay(sky, days.firstDayUt, 0);
    endedEarly = static_cast<int>(rows.size()) < lines;
    if (wantText) text = sky::ExactText(target, values, options.twilight, rows, tdtMinusUt);
    if (wantCsv) csv = sky::ExactCsv(options.twilight, values.timeZone, rows, tdtMinusUt);
  } else if (kind == ReportKind::kTonight) {
    const double noonUt = ZoneMidnightUt(values.startDate, values.timeZone) + 0.5;
    const reports::TonightTable table =
        reports::ComputeTonight(objects.places, objects.ephemeris, objects.precessionNutation, place, noonUt);
    if (!table.complete) {
      // The night runs from the zone's noon to the next noon: the tables must hold all of it.
      result.window.what = "span of the tables for a whole night";
      result.window.last -= 1.0;
      return refused(Refusal::kOutsideSpan);
    }
    if (wantText) text = sky::TonightText(values, table);
    if (wantCsv) csv = sky::TonightCsv(table, values.timeZone);
  } else {
    const std::vector<reports::TopocentricRow> rows = reports::ComputeTopocentricPlaces(
        objects.places, objects.ephemeris, target.code, place, values.startDate, values.interval, lines);
    if (rows.empty()) return refused(Refusal::kOutsideSpan);
    endedEarly = static_cast<int>(rows.size()) < lines;
    if (wantText) text = sky::TopocentricRecords(target, values, rows);
    if (wantCsv) csv = sky::TopocentricCsv(target, rows);
  }

  AppendOutput(request.objects.sink, text);
  result.out = wantCsv ? csv : Render(text, options.format);
  if (endedEarly) result.status = ReportStatus::EndedAt(ephemeris::SpanSide::kAfter);
  return result;
}

}  // namespace deskeph::cli
