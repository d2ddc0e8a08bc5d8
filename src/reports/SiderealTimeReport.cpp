/*
 * Prints a table of Greenwich apparent and mean and local apparent sidereal time, one line for
 * each date from the start date on. Each row goes two ways: as numbers to the context through
 * Tell, and as formatted text to the sink if records are wanted.
 */
#include "reports/SiderealTimeReport.h"

#include <cmath>
#include <string>

#include "ephemeris/SiderealTime.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::RecordLayout;

// Fortran-style formats, where T sets the column; a heading and the row beneath must be changed
// together to stay aligned.
struct Layouts {
  RecordLayout titleScreen{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,T18,A,A,A)"};
  RecordLayout titleFile{"(T18,A,A,A)"};
  RecordLayout groupHeading{"(/,T41,A,T67,A)"};
  RecordLayout columnHeading1{"(T13,A,T31,A,T42,A,T56,A,T68,A)"};
  RecordLayout columnHeading2{"(T3,A,T17,A,T22,A,T26,A,T30,A,T40,A,T54,A,T69,A)"};
  RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,1X,A)"};
};

}  // namespace

void SiderealTimeReport(ReportContext& context) {
  // Built on the first call and kept for later ones.
  static const Layouts layouts;
  shell::ReportSink& sink = context.sink;
  context.ephemeris.accuracyLevel = 1;
  double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  // Must follow the start date's conversion directly, since the conversion keeps state from one
  // call to the next.
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);

  std::string longitudeText, latitudeText;
  shell::FormatLongLat(context.initialValues.longitude, 0.0, longitudeText, latitudeText);

  sink.ToReport(layouts.titleScreen, layouts.titleFile, {"* * Sidereal Times for Longitude ", longitudeText, " * *"});
  sink.ToReport(layouts.groupHeading, {"Greenwich Sidereal Times", "Local Apparent"});
  sink.ToReport(layouts.columnHeading1, {"Date", "Time", "Apparent", "Mean", "Sidereal Time"});
  sink.ToReport(layouts.columnHeading2,
                {"Julian Date", "Year", "Mon", "Da", "h  m  s", "h  m  s", "h  m  s", "h  m  s"});

  context.Tell(TableStart{TableKind::kSidereal, 0, false});

  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    SiderealRow row;
    row.jd = jd;
    // The day and its fraction go in separately: 2451545.25 becomes 2451545 and 0.25.
    const double whole = std::trunc(jd);
    const double fraction = jd - whole;
    ephemeris::SiderealTime(context.ephemeris, whole, fraction, 0, row.mean);
    ephemeris::SiderealTime(context.ephemeris, whole, fraction, 1, row.apparent);
    // Fifteen degrees make one hour, with east positive: at longitude -75, 8 h at Greenwich is 3 h
    // local.
    row.localApparent = context.initialValues.longitude / 15.0 + row.apparent;
    context.Tell(row);
    // The row has been told already, so just the text is skipped; the loop still advances jd.
    if (!sink.RecordsWanted()) continue;
    const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
    sink.ToReport(layouts.row, {jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day},
                                shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9),
                                shell::FormatSexagesimal(row.apparent, 3, 0, 2, 4, 14),
                                shell::FormatSexagesimal(row.mean, 3, 0, 2, 4, 13),
                                shell::FormatSexagesimal(row.localApparent, 3, 0, 2, 4, 14)});
  }
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
