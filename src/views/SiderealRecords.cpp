/*
 * Writes a table of sidereal times to a report sink: Greenwich apparent and mean, and local
 * apparent for one longitude. The title and headings go out first, then one record for each row
 * handed in, with nothing carried from row to row. The sidereal values arrive ready; only the date
 * is split here.
 */
#include <cmath>
#include <string>

#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::RecordLayout;

struct Layouts {
  // Each slash ends a line, so on the screen blank lines come before the title; the file has none.
  RecordLayout titleScreen{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,T18,A,A,A)"};
  RecordLayout titleFile{"(T18,A,A,A)"};
  RecordLayout groupHeading{"(/,T41,A,T67,A)"};
  RecordLayout columnHeading1{"(T13,A,T31,A,T42,A,T56,A,T68,A)"};
  RecordLayout columnHeading2{"(T3,A,T17,A,T22,A,T26,A,T30,A,T40,A,T54,A,T69,A)"};
  // With a three-letter month the three times fill columns 38 to 51, 53 to 65 and 67 to 80. The
  // mean time's width of 13, against 14 for the others, keeps the record within 80.
  RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,1X,A)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

}  // namespace

void SiderealRecords::Table(const reports::TableStart&) {
  const Layouts& layouts = TheLayouts();
  double longitude = longitude_;
  std::string longitudeText, latitudeText;
  // The latitude of 0.0 is a filler, and its text is not used.
  shell::FormatLongLat(longitude, 0.0, longitudeText, latitudeText);
  sink_.ToReport(layouts.titleScreen, layouts.titleFile, {"* * Sidereal Times for Longitude ", longitudeText, " * *"});
  sink_.ToReport(layouts.groupHeading, {"Greenwich Sidereal Times", "Local Apparent"});
  sink_.ToReport(layouts.columnHeading1, {"Date", "Time", "Apparent", "Mean", "Sidereal Time"});
  sink_.ToReport(layouts.columnHeading2,
                 {"Julian Date", "Year", "Mon", "Da", "h  m  s", "h  m  s", "h  m  s", "h  m  s"});
}

void SiderealRecords::Row(const reports::SiderealRow& row) {
  const shell::CalendarDate date = shell::JulianToClockDate(row.jd, 0);
  sink_.ToReport(TheLayouts().row, {row.jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day},
                                    shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9),
                                    shell::FormatSexagesimal(row.apparent, 3, 0, 2, 4, 14),
                                    shell::FormatSexagesimal(row.mean, 3, 0, 2, 4, 13),
                                    shell::FormatSexagesimal(row.localApparent, 3, 0, 2, 4, 14)});
}

}  // namespace deskeph::views
