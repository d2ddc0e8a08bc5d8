/*
 * Asks for a kind of coordinates and an object, then writes a table of its positions, one line per
 * interval from the start date. The kind chosen from the menu, 1 to 4, picks the titles, the
 * headings and the source of the numbers: the place computation for kinds 1 and 2, the stored
 * ephemeris for 3 and 4. The sign of the object's code separates stars from solar system bodies.
 * Each computed row goes two ways, as a text record to the sink and as plain numbers to the
 * context's observer.
 */
#include "reports/PositionsReport.h"

#include <cmath>
#include <string>
#include <string_view>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::RecordLayout;

// A hex escape swallows every hex digit that follows it, so the space after \xb3 is needed:
// without it the A of "Apparent" would join the escape.
constexpr std::string_view kPositionMenuBox[11] = {
    "\xc9\xcd\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
    "\xba F1 \xb3 Apparent geocentric coordinates     \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F2 \xb3 Astrometric geocentric coordinates  \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F3 \xb3 Heliocentric coordinates            \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F4 \xb3 Barycentric rectangular coordinates \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F5 \xb3 Leave Position calculation          \xba",
    "\xc8\xcd\xcd\xcd\xcd\xcf\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc",
};

// The four kinds of the Position Menu, keys F1 to F4, are the place kinds 1 to 4.
using ephemeris::kAstrometric;
using ephemeris::kHeliocentric;

// Screen and file have separate title layouts because the columns can differ: the astrometric
// title starts at column 26 on the screen and 28 in the file.
struct KindTexts {
  const char* screenTitle;
  const char* screenTitleLayout;
  const char* tableTitle;
  const char* tableTitleScreenLayout;
  const char* tableTitleFileLayout;
};

// Indexed directly by the kind, so entry 0 is an empty filler whose pointers are null and must not
// be read.
constexpr KindTexts kKinds[5] = {
    {},
    {"* * * Apparent Geocentric Coordinates * * *", "(T19,A)", "Apparent Places of ", "(T28,A,A)", "(T28,A,A)"},
    {"* * * Astrometric Geocentric Coordinates * * *", "(T18,A)", "Astrometric Places of ", "(T26,A,A)", "(T28,A,A)"},
    {"* * * Heliocentric Coordinates * * *", "(T23,A)", "Heliocentric Coordinates of ", "(T23,A,A)", "(T23,A,A)"},
    {"* * * Barycentric rectangular coordinates * * *", "(T18,A)", "Barycentric Coordinates of ", "(T23,A,A)",
     "(T23,A,A)"},
};

struct Layouts {
  RecordLayout menuTitle{"(/,/,/,/,/,/,/,/,T29,A)"};
  RecordLayout boxLine{"(T20,A)"};
  RecordLayout afterBox{"(/,/,/,/)"};
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout prompt{"(/,/,/,/,/,1X,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
  // Entry 0 gets a plain layout of its own in these three arrays, since kKinds[0] has no text to
  // build one from; the index stays equal to the kind.
  RecordLayout screenTitles[5] = {RecordLayout("(A)"), RecordLayout(kKinds[1].screenTitleLayout),
                                  RecordLayout(kKinds[2].screenTitleLayout), RecordLayout(kKinds[3].screenTitleLayout),
                                  RecordLayout(kKinds[4].screenTitleLayout)};
  RecordLayout tableTitlesScreen[5] = {
      RecordLayout("(A)"), RecordLayout(kKinds[1].tableTitleScreenLayout), RecordLayout(kKinds[2].tableTitleScreenLayout),
      RecordLayout(kKinds[3].tableTitleScreenLayout), RecordLayout(kKinds[4].tableTitleScreenLayout)};
  RecordLayout tableTitlesFile[5] = {
      RecordLayout("(A)"), RecordLayout(kKinds[1].tableTitleFileLayout), RecordLayout(kKinds[2].tableTitleFileLayout),
      RecordLayout(kKinds[3].tableTitleFileLayout), RecordLayout(kKinds[4].tableTitleFileLayout)};
  // Headings; the literal '\xf8  ''  "' is the unit line of degrees, minutes and seconds of arc.
  RecordLayout bodyHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec',T71,'Dist')"};
  // Inside a quoted literal the doubled '' stands for one apostrophe, the mark of arc minutes; a
  // single one would end the literal.
  RecordLayout bodyHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"','        AU')"};
  RecordLayout starHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec')"};
  RecordLayout starHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"')"};
  RecordLayout heliocentricHeading{
      "(T13,'Date',T31,'Time',T43,'Long',T59,'Lat',T71,'Dist',/,T3,'Julian Date    Year Mon Da  h  m  s',T43,"
      "'\xf8  ''  \"',T58,'\xf8  ''  \"',T72,'AU')"};
  RecordLayout barycentricHeading{
      "(T13,'Date',T31,'Time',T46,'X',T60,'Y',T74,'Z',/,T3,'Julian Date   Year Mon Da  h  m  s',T46,'AU',T60,'AU',"
      "T74,'AU')"};
  // Eight fields, the last for the distance. A star's record passes only seven values and leaves
  // F12.7 unused.
  RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,F12.7)"};
  RecordLayout rectangularRow{"(1X,F13.5,I6,1X,A,I3,A,3F14.7)"};
};

// The layouts are built once, on the first call, and shared by every later one.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Shows the Position Menu and reads F1..F5; returns 1..5.
int ChooseKind(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  context.sink.ToScreen(layouts.menuTitle, {"* * *  Position Menu * * *"});
  for (std::string_view line : kPositionMenuBox) context.sink.ToScreen(layouts.boxLine, {line});
  context.sink.ToScreen(layouts.afterBox);
  while (true) {
    // Keys other than F1 to F5 are ignored and the wait goes on. The PC scan codes of F1 to F5 are
    // 59 to 63, so F2 gives 60 - 58 = 2.
    const platform::Key key = context.sink.console().ReadKey();
    if (key.scanCode >= 59 && key.scanCode <= 63) return key.scanCode - 58;
  }
}

// The date columns every row begins with: Julian date, year, month, day, time.
struct DateColumns {
  // The month is held as a view, not a copy, so its characters must outlive the CalendarDate it
  // was taken from; the time text is owned.
  std::int64_t year;
  std::string_view monthName;
  std::int64_t day;
  std::string time;
};

DateColumns DateColumnsOf(double jd) {
  const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
  return {date.year, date.monthName, date.day, shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9)};
}

// The record of a place; a star's has no distance, a record that gives no place has asterisks.
void WritePlaceRow(shell::ReportSink& sink, const PlaceRow& row, bool star) {
  // Skips the date conversion and formatting when no text records are wanted. The caller still
  // tells the row to the observer.
  if (!sink.RecordsWanted()) return;
  const Layouts& layouts = TheLayouts();
  const DateColumns d = DateColumnsOf(row.jd);
  // The 14 asterisks fill the same width as the formatted angle, which keeps the columns after
  // them in line.
  const std::string raText = row.givesPlace ? shell::FormatSexagesimal(row.ra, 3, 0, 2, 3, 14) : std::string(14, '*');
  const std::string decText = row.givesPlace ? shell::FormatSexagesimal(row.dec, 4, 2, 3, 2, 14) : std::string(14, '*');
  if (star) {
    sink.ToReport(layouts.row, {row.jd, d.year, d.monthName, d.day, d.time, raText, decText});
  } else {
    sink.ToReport(layouts.row, {row.jd, d.year, d.monthName, d.day, d.time, raText, decText, row.distance});
  }
}

// The angles arrive in radians, as EclipticOfDate leaves them, and share the row layout of the
// places, so the distance falls in the same column.
void WriteHeliocentricRow(shell::ReportSink& sink, const HeliocentricRow& row) {
  if (!sink.RecordsWanted()) return;
  const DateColumns d = DateColumnsOf(row.jd);
  sink.ToReport(TheLayouts().row, {row.jd, d.year, d.monthName, d.day, d.time,
                                   shell::FormatSexagesimal(row.longitude, 2, 0, 3, 1, 14),
                                   shell::FormatSexagesimal(row.latitude, 2, 2, 3, 1, 14), row.distance});
}

void WriteBarycentricRow(shell::ReportSink& sink, const BarycentricRow& row) {
  if (!sink.RecordsWanted()) return;
  const DateColumns d = DateColumnsOf(row.jd);
  sink.ToReport(TheLayouts().rectangularRow, {row.jd, d.year, d.monthName, d.day, d.time, row.position[0],
                                              row.position[1], row.position[2]});
}

}  // namespace

// Turns a J2000.0 equatorial vector into ecliptic coordinates of the date jd: first precession to
// the equator of date, then a rotation about the x axis by the mean obliquity, so nutation is left
// out. Longitude comes out in radians from -pi to pi, latitude from -pi/2 to pi/2, and distance in
// the unit of the input. The vector must not be zero, because the latitude divides by its length.
void EclipticOfDate(ephemeris::PrecessionNutation& precessionNutation, double jd,
                    const ephemeris::Vector3& heliocentric, double& longitude, double& latitude, double& distance) {
  ephemeris::Vector3 ofDate{};
  precessionNutation.Precess(2451545.0, heliocentric, jd, ofDate);
  // Julian centuries from J2000.0: jd 2488070.0 gives t = 1.
  const double t = (jd - 2451545.0) / 36525.0;
  // The obliquity comes in arcseconds; about 84381 of them make 23.439 degrees, or 0.4091 radian.
  const double eps = ephemeris::MeanObliquity(t) / 3600.0 * 0.017453292519943295;
  const double x = ofDate[0];
  // A point 90 degrees along the ecliptic, (0, cos eps, sin eps), becomes y = 1 and z = 0, that is
  // longitude 90 degrees and latitude 0.
  const double y = ofDate[1] * std::cos(eps) + ofDate[2] * std::sin(eps);
  const double z = ofDate[2] * std::cos(eps) - ofDate[1] * std::sin(eps);
  distance = std::sqrt(x * x + y * y + z * z);
  latitude = std::asin(z / distance);
  longitude = std::atan2(y, x);
}

// An unknown name repeats only the name prompt, while a refused pairing of kind and object goes
// back to the menu. F5 or a blank name leaves before any heading is written.
void PositionsReport(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();
  // The level sits in the shared context and other reports change it (the physical ephemeris sets
  // 2), so it has to be set again on entry.
  context.ephemeris.accuracyLevel = 1;

  int kind = 0;
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  while (true) {
    kind = ChooseKind(context);
    if (kind == 5) return;
    sink.ToScreen(layouts.clear);
    sink.ToScreen(layouts.screenTitles[kind], {kKinds[kind].screenTitle});
    while (true) {
      console.ShowCursor();
      sink.ToScreen(layouts.prompt, {"Enter object name: "});
      const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
      sink.ToScreen(layouts.afterPrompt);
      console.HideCursor();
      if (catalog::CountNonBlank(typed) == 0) return;
      catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
      if (code != catalog::kObjectNotFound) break;
      sink.Message({"Name not found.  Try again."});
      sink.EndOfReportPause();
    }
    const bool star = code < 0;
    // Geocentric kinds make no sense for the Earth, nor heliocentric ones for the Sun. The second
    // test also keeps a zero vector out of EclipticOfDate. The Earth's heliocentric and the Sun's
    // barycentric positions are allowed.
    if ((code == ephemeris::kEarth && kind <= kAstrometric) || (code == ephemeris::kSun && kind == kHeliocentric)) {
      sink.Message({"Impossible coordinate request!  Try again."});
      sink.EndOfReportPause();
      continue;
    }
    // Kinds 3 and 4 read the stored ephemeris, so this check ensures that no negative code is
    // passed to it below.
    if (star && kind >= kHeliocentric) {
      sink.Message({"Choice is for solar system objects only."});
      sink.EndOfReportPause();
      continue;
    }
    break;
  }

  double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);

  const std::string name(catalog::View(displayName));
  sink.ToReport(layouts.tableTitlesScreen[kind], layouts.tableTitlesFile[kind], {kKinds[kind].tableTitle, name});
  // The star inside the loop above is out of scope here, so it is derived again from the accepted
  // code.
  const bool star = code < 0;
  // A record whose data give no place gets asterisks in both kinds of place alike.
  const bool computable = catalog::ObjectGivesPlace(context.catalog, code);
  if (kind <= kAstrometric) {
    sink.ToReport(star ? layouts.starHeading1 : layouts.bodyHeading1);
    sink.ToReport(star ? layouts.starHeading2 : layouts.bodyHeading2);
  } else {
    sink.ToReport(kind == kHeliocentric ? layouts.heliocentricHeading : layouts.barycentricHeading);
  }
  const TableKind table = kind <= kAstrometric   ? TableKind::kPlaces
                          : kind == kHeliocentric ? TableKind::kHeliocentric
                                                  : TableKind::kBarycentric;
  // Told before the first row, so that the observer knows which type of row will follow.
  context.Tell(TableStart{table, code, star});

  // The date advances by repeated addition of the step. A line count of 0 leaves a table of
  // headings only.
  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    if (kind <= kAstrometric) {
      PlaceRow row;
      row.jd = jd;
      row.givesPlace = computable;
      // ComputePlace fills these three as well, but this table has no columns for them.
      double parallax = 0, semidiameter = 0, magnitude = 0;
      // The menu kind is passed on unchanged as the place kind. A nonzero status ends the table;
      // rows already written stay, and the closing pause still follows.
      if (context.places.ComputePlace(jd, static_cast<std::int16_t>(kind), code, row.ra, row.dec, row.distance,
                                      parallax, semidiameter, magnitude) != 0) {
        break;
      }
      WritePlaceRow(sink, row, star);
      context.Tell(row);
    } else {
      ephemeris::Vector3 position{}, velocity{};
      // The origin alone makes the difference between the two kinds: the same ephemeris call gives
      // the vector from the Sun's centre or from the barycentre.
      const std::int16_t origin = kind == kHeliocentric ? ephemeris::kSunCentre : ephemeris::kBarycentre;
      if (context.ephemeris.EvaluateEphemeris(jd, code, origin, position, velocity) != 0) break;
      if (kind == kHeliocentric) {
        HeliocentricRow row;
        row.jd = jd;
        EclipticOfDate(context.precessionNutation, jd, position, row.longitude, row.latitude, row.distance);
        WriteHeliocentricRow(sink, row);
        context.Tell(row);
      } else {
        BarycentricRow row;
        row.jd = jd;
        // Taken as the ephemeris gives it, with neither precession nor rotation to the ecliptic,
        // unlike the heliocentric row.
        row.position = position;
        WriteBarycentricRow(sink, row);
        context.Tell(row);
      }
    }
  }
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
