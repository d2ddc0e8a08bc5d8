/*
 * Runs the reports that need an observer's place: altitude and azimuth, exact rise and set, the
 * night, and topocentric places. IsSkyReport tells whether a request belongs here, and
 * RunSkyReport then finds the object, computes the rows once and passes them to the text view, the
 * csv view or both. The text lines serve two ends, the output file and the returned text, so the
 * file is written before the result is handed over. Rows that stop short of the number asked for
 * still give a table, with a message and a status of their own.
 */
#include "cli/SkyReports.h"

#include <cmath>
#include <vector>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "cli/CommandLineMessages.h"
#include "cli/CommandLineRun.h"
#include "cli/CsvTable.h"
#include "cli/ExactDaylightChart.h"
#include "cli/SkyViews.h"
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

namespace deskeph::cli {

namespace {

using sky::HasDisc;
using sky::Target;

// The program objects of one run: its own ephemeris state, whose messages at the span's edge
// are not wanted (the rows stop there and the run says so), full accuracy.
struct SkyObjects {
  explicit SkyObjects(reports::Session& session)
      : ephemeris(silent, session.ephemeris.Year()), places(ephemeris, precessionNutation, session.stars) {}
  // Members are built in the order of declaration, not of the initializer list. The sink must come
  // before the ephemeris that takes it, and places must come last because it takes both the
  // ephemeris and precessionNutation.
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris;
  ephemeris::PrecessionNutation precessionNutation;
  ephemeris::PlaceComputation places;
};

// The lines of a view (code page 437, no carriage control) in the chosen format.
std::string Render(const std::vector<std::string>& lines, OutputFormat format) {
  std::string out;
  if (format == OutputFormat::kRecords) {
    // The leading blank is the carriage control column. Trailing blanks are kept here, unlike in
    // the screen text below.
    for (const std::string& line : lines) out += " " + line + "\r\n";
    return out;
  }
  const platform::ScreenCharset charset = platform::ScreenCharsetOfLocale();
  for (const std::string& line : lines) {
    // Blank fields at the end of a line (an event that does not happen) are not shown.
    const std::size_t end = line.find_last_not_of(' ');
    // A line of blanks only gives npos, which is turned into length 0, so it still prints as an
    // empty line. The explicit test is needed because npos + 1 wraps to 0 only by unsigned
    // overflow.
    platform::AppendCp437ForScreen(out, std::string_view(line).substr(0, end == std::string::npos ? 0 : end + 1), charset);
    out += '\n';
  }
  return out;
}

// Appends the records to the --output file through the report sink, opened and written as F2
// opens and writes it.
bool AppendOutput(const CommandLineOptions& options, reports::Session& session, const std::vector<std::string>& lines,
                  std::string& errors) {
  if (!options.output) return true;
  shell::ReportSink& sink = session.sink;
  sink.FileOutput();
  if (!sink.fileOpen) {
    Say(errors, "--output '" + *options.output + "': cannot be opened");
    return false;
  }
  // The format gives one blank and then the text, the same carriage control column that Render
  // writes by hand. Being static, the layout is built on the first call and reused.
  static const shell::RecordLayout kLine("(1X,A)");
  sink.reportRecordsToScreen = false;
  for (const std::string& line : lines) sink.ToReport(kLine, {std::string_view(line)});
  // A write that fails closes the file and says so.
  const bool written = sink.fileOpen;
  // The open flag has to be read before this call, because a file closed here on purpose could not
  // be told from one closed by a failed write.
  sink.CloseFile();
  if (!written) {
    Say(errors, "--output '" + *options.output + "': could not be written");
    return false;
  }
  return true;
}

// Refuses in order an unknown name, the Earth, and a catalog record that gives no place. The
// target is filled only on success, so a caller must not use it after false.
bool FindTarget(const CommandLineOptions& options, reports::Session& session, Target& target, std::string& errors) {
  catalog::Name8 displayName{};
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::LookupObject(session.catalog, session.catalogFiles, catalog::MakeName8(options.object), code, displayName);
  if (code == catalog::kObjectNotFound) {
    Say(errors, "'" + options.object + "': Name not found.");
    return false;
  }
  if (code == ephemeris::kEarth) {
    Say(errors, "'" + options.object + "': the observer stands on the Earth");
    return false;
  }
  if (!catalog::ObjectGivesPlace(session.catalog, code)) {
    Say(errors, std::string(catalog::kUncomputableRecordMessage));
    return false;
  }
  target.code = code;
  target.name = Trimmed(catalog::View(displayName));
  return true;
}

// The UT Julian date of 0h zone time of the zone day that holds the instant jd (taken as zone
// time when zoneDates, else as it is).
double ZoneMidnightUt(double jd, int zone) { return std::floor(jd - 0.5) + 0.5 - zone / 24.0; }

}  // namespace

// Riseset and apparent belong here only with their exact or topocentric option. RunSkyReport
// relies on this test: it reads options.report without checking it, and treats any kind it does
// not name as topocentric places.
bool IsSkyReport(const CommandLineOptions& options) {
  if (!options.report) return false;
  const ReportKind kind = *options.report;
  return kind == ReportKind::kAltAz || kind == ReportKind::kTonight ||
         (kind == ReportKind::kRiseSet && options.exact) || (kind == ReportKind::kApparent && options.topocentric);
}

int RunSkyReport(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& given,
                 std::string& out, std::string& errors) {
  shell::InitialValues values = given;
  if (options.height) values.height = *options.height;
  // Reduced in the values as well as in the place, so that the views given the values show the
  // longitude that was computed with.
  values.longitude = ephemeris::ReduceLongitude(values.longitude);
  const ephemeris::GeodeticPlace place{values.latitude, values.longitude, values.height};
  const ReportKind kind = *options.report;
  SkyObjects objects(session);
  const double tdtMinusUt = objects.ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  const int lines = values.lineCount;
  // Tested before any kind is looked at, so it applies to the night report too, although that one
  // does not use the number.
  if (lines < 1) {
    Say(errors, "the number of lines must be at least 1");
    return kExitUsage;
  }

  Target target;
  // The night report has no object, so its target stays empty and the object option is not looked
  // up.
  if (kind != ReportKind::kTonight && !FindTarget(options, session, target, errors)) return kExitUsage;
  // Only the views that are asked for: the csv, or the records (also those of --output).
  const bool wantCsv = options.format == OutputFormat::kCsv;
  // With csv and an output file both views are needed: the csv is returned and the text lines go
  // to the file.
  const bool wantText = !wantCsv || options.output.has_value();
  std::vector<std::string> text;
  std::string csv;
  bool endedEarly = false;

  if (kind == ReportKind::kAltAz) {
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    const std::vector<reports::AltAzRow> rows =
        reports::ComputeAltAz(sky, objects.ephemeris, values.startDate, values.interval, lines);
    // Fewer rows than lines means the computation met the edge of the span: 10 lines asked and 7
    // rows back gives a table of 7 and the early-end status.
    endedEarly = static_cast<int>(rows.size()) < lines;
    const bool zoned = options.timeZone.has_value();
    if (wantText) text = sky::AltAzText(target, values, zoned, rows);
    if (wantCsv) csv = sky::AltAzCsv(target, values.timeZone, zoned, rows);
    // Tested after the views have run, so they must accept an empty list of rows.
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
  } else if (kind == ReportKind::kRiseSet) {
    if (options.twilight && target.code != ephemeris::kSun) {
      Say(errors, "--twilight: the twilight table is given for the SUN only");
      return kExitUsage;
    }
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    // The chart is a complete result in itself, so this branch returns before any text or csv is
    // made.
    if (options.format == OutputFormat::kSvg) {
      const std::vector<events::ExactRiseSetDay> rows = events::ComputeExactRiseSet(
          sky, objects.ephemeris, ExactDaylightChartRequest(ZoneMidnightUt(values.startDate, values.timeZone), lines));
      std::string svg;
      if (!ExactDaylightChart(rows, tdtMinusUt, ChartPlace{values.latitude, values.longitude, values.timeZone}, svg)) {
        Say(errors, "the days are outside the span of the ephemeris");
        return kExitUsage;
      }
      out = svg;
      return kExitDone;
    }
    events::ExactRiseSetRequest request;
    // For a start date of 2448300.75 and zone 1 this is floor(2448300.25) + 0.5 - 1/24 =
    // 2448300.458333: 23h UT of the day before, which is 0h zone time.
    request.firstDayUt = ZoneMidnightUt(values.startDate, values.timeZone);
    request.days = lines;
    request.upperLimb = HasDisc(target.code);
    request.twilight = options.twilight;
    request.refraction = &reports::Refraction;
    const std::vector<events::ExactRiseSetDay> rows = events::ComputeExactRiseSet(sky, objects.ephemeris, request);
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
    endedEarly = static_cast<int>(rows.size()) < lines;
    if (wantText) text = sky::ExactText(target, values, options.twilight, rows, tdtMinusUt);
    if (wantCsv) csv = sky::ExactCsv(options.twilight, values.timeZone, rows, tdtMinusUt);
  } else if (kind == ReportKind::kTonight) {
    const double noonUt = ZoneMidnightUt(values.startDate, values.timeZone) + 0.5;
    const reports::TonightTable table =
        reports::ComputeTonight(objects.places, objects.ephemeris, objects.precessionNutation, place, noonUt);
    // The night is given whole or not at all, so this branch never sets endedEarly.
    if (!table.complete) {
      Say(errors, "the night is outside the span of the ephemeris");
      return kExitUsage;
    }
    if (wantText) text = sky::TonightText(values, table);
    if (wantCsv) csv = sky::TonightCsv(table, values.timeZone);
  } else {
    const std::vector<reports::TopocentricRow> rows = reports::ComputeTopocentricPlaces(
        objects.places, objects.ephemeris, target.code, place, values.startDate, values.interval, lines);
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
    endedEarly = static_cast<int>(rows.size()) < lines;
    if (wantText) text = sky::TopocentricRecords(target, values, rows);
    if (wantCsv) csv = sky::TopocentricCsv(target, rows);
  }

  // Comes before the result is assigned, so a file that cannot be written leaves the output
  // untouched. Without an output option it succeeds at once, even when no text was made.
  if (!AppendOutput(options, session, text, errors)) return kExitUsage;
  out = wantCsv ? csv : Render(text, options.format);
  // The output is already set at this point: the caller gets the shortened table as well as the
  // message.
  if (endedEarly) {
    Say(errors, "the table ends at the edge of the ephemeris span");
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
