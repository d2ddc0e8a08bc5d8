/*
 * Writes the tables of positions, with title, headings and one record per date, to a report sink
 * through Fortran-style layouts. The table call must come before the rows, because it stores
 * whether the body is a star and the place rows read that to leave out the distance. The kind
 * picks the title and headings, but the row's type alone picks the record, so the caller has to
 * keep the two in agreement.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "ephemeris/PlaceComputation.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::RecordLayout;
using reports::BarycentricRow;
using reports::HeliocentricRow;
using reports::PlaceRow;


// The four kinds of the Position Menu, keys F1 to F4, are the place kinds 1 to 4.
using ephemeris::kAstrometric;
using ephemeris::kHeliocentric;

struct KindTexts {
  const char* tableTitle;
  const char* tableTitleScreenLayout;
  const char* tableTitleFileLayout;
};

// Indexed directly by kind, 1 to 4. Slot 0 is filler with null pointers, which is why its layouts
// below are spelled out as "(A)"; a kind of 0 must not reach the title.
constexpr KindTexts kKinds[5] = {
    {},
    {"Apparent Places of ", "(T28,A,A)", "(T28,A,A)"},
    {"Astrometric Places of ", "(T26,A,A)", "(T28,A,A)"},
    {"Heliocentric Coordinates of ", "(T23,A,A)", "(T23,A,A)"},
    {"Barycentric Coordinates of ", "(T23,A,A)", "(T23,A,A)"},
};

struct Layouts {
  RecordLayout tableTitlesScreen[5] = {
      RecordLayout("(A)"), RecordLayout(kKinds[1].tableTitleScreenLayout), RecordLayout(kKinds[2].tableTitleScreenLayout),
      RecordLayout(kKinds[3].tableTitleScreenLayout), RecordLayout(kKinds[4].tableTitleScreenLayout)};
  RecordLayout tableTitlesFile[5] = {
      RecordLayout("(A)"), RecordLayout(kKinds[1].tableTitleFileLayout), RecordLayout(kKinds[2].tableTitleFileLayout),
      RecordLayout(kKinds[3].tableTitleFileLayout), RecordLayout(kKinds[4].tableTitleFileLayout)};
  // Headings; the literal '\xf8  ''  "' is the unit line of degrees, minutes and seconds of arc.
  RecordLayout bodyHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec',T71,'Dist')"};
  // \xf8 is the degree sign of code page 437, and a doubled apostrophe prints as one. A hex escape
  // swallows every hex digit after it, so the space that follows also ends it.
  RecordLayout bodyHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"','        AU')"};
  RecordLayout starHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec')"};
  RecordLayout starHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"')"};
  RecordLayout heliocentricHeading{
      "(T13,'Date',T31,'Time',T43,'Long',T59,'Lat',T71,'Dist',/,T3,'Julian Date    Year Mon Da  h  m  s',T43,"
      "'\xf8  ''  \"',T58,'\xf8  ''  \"',T72,'AU')"};
  RecordLayout barycentricHeading{
      "(T13,'Date',T31,'Time',T46,'X',T60,'Y',T74,'Z',/,T3,'Julian Date   Year Mon Da  h  m  s',T46,'AU',T60,'AU',"
      "T74,'AU')"};
  // With a three-letter month, a time of 9 characters and angles of 14, the record is
  // 1+13+6+1+3+3+9+1+14+1+14+12 = 78 columns. Changing a text's width shifts everything to its
  // right away from the headings.
  RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,F12.7)"};
  // The same 36 columns of date and time, then three numbers of 14 columns, again 78.
  RecordLayout rectangularRow{"(1X,F13.5,I6,1X,A,I3,A,3F14.7)"};
};

// Built on the first call and shared by later ones; the language runs the initialisation once even
// if threads meet here.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}


// The date columns every row begins with: Julian date, year, month, day, time.
struct DateColumns {
  std::int64_t year;
  // Only a view: the name it points to must outlive the writing of the record.
  std::string_view monthName;
  std::int64_t day;
  std::string time;
};

DateColumns DateColumnsOf(double jd) {
  // Rounded to whole seconds as the date is split, matching the 0 decimals of the text, so that a
  // time just short of midnight does not print as 24 h.
  const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
  return {date.year, date.monthName, date.day, shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9)};
}

// The record of a place; a star's has no distance, a record that gives no place has asterisks.
void WritePlaceRow(shell::ReportSink& sink, const PlaceRow& row, bool star) {
  const Layouts& layouts = TheLayouts();
  const DateColumns d = DateColumnsOf(row.jd);
  // The asterisks are as wide as a formatted angle, so the later columns stay in place; a body's
  // distance is still written. Right ascension gets three decimals and declination two: 0.001 s of
  // time is 0.015 seconds of arc at the equator, close to the 0.01 of declination.
  const std::string raText = row.givesPlace ? shell::FormatSexagesimal(row.ra, 3, 0, 2, 3, 14) : std::string(14, '*');
  const std::string decText = row.givesPlace ? shell::FormatSexagesimal(row.dec, 4, 2, 3, 2, 14) : std::string(14, '*');
  // Without an eighth value the layout stops before its F12.7, so one layout serves both cases.
  if (star) {
    sink.ToReport(layouts.row, {row.jd, d.year, d.monthName, d.day, d.time, raText, decText});
  } else {
    sink.ToReport(layouts.row, {row.jd, d.year, d.monthName, d.day, d.time, raText, decText, row.distance});
  }
}

void WriteHeliocentricRow(shell::ReportSink& sink, const HeliocentricRow& row) {
  const DateColumns d = DateColumnsOf(row.jd);
  sink.ToReport(TheLayouts().row, {row.jd, d.year, d.monthName, d.day, d.time,
                                   shell::FormatSexagesimal(row.longitude, 2, 0, 3, 1, 14),
                                   shell::FormatSexagesimal(row.latitude, 2, 2, 3, 1, 14), row.distance});
}

void WriteBarycentricRow(shell::ReportSink& sink, const BarycentricRow& row) {
  const DateColumns d = DateColumnsOf(row.jd);
  sink.ToReport(TheLayouts().rectangularRow, {row.jd, d.year, d.monthName, d.day, d.time, row.position[0],
                                              row.position[1], row.position[2]});
}

}  // namespace

void PositionsRecords::Table(const reports::TableStart& table) {
  const Layouts& layouts = TheLayouts();
  // Kept for the place rows, which are not told themselves whether the body is a star.
  star_ = table.star;
  sink_.ToReport(layouts.tableTitlesScreen[kind_], layouts.tableTitlesFile[kind_],
                 {kKinds[kind_].tableTitle, std::string_view(name_)});
  // Kinds 1 and 2 share the headings of right ascension and declination. The star flag has no
  // effect on the other two kinds, whose single layout holds both heading lines, split by its
  // slash.
  if (kind_ <= kAstrometric) {
    sink_.ToReport(star_ ? layouts.starHeading1 : layouts.bodyHeading1);
    sink_.ToReport(star_ ? layouts.starHeading2 : layouts.bodyHeading2);
  } else {
    sink_.ToReport(kind_ == kHeliocentric ? layouts.heliocentricHeading : layouts.barycentricHeading);
  }
}

void PositionsRecords::Row(const reports::PlaceRow& row) { WritePlaceRow(sink_, row, star_); }
void PositionsRecords::Row(const reports::HeliocentricRow& row) { WriteHeliocentricRow(sink_, row); }
void PositionsRecords::Row(const reports::BarycentricRow& row) { WriteBarycentricRow(sink_, row); }

}  // namespace deskeph::views
