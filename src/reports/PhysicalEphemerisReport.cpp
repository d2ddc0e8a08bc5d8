// Menu key F4: the physical ephemeris of the Moon or a planet, either its illumination (light
// time, magnitudes, diameter, phase, defect) or its rotation (sub-Earth and sub-solar points,
// north pole), one line per interval from the start date.
#include "reports/PhysicalEphemerisReport.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "catalog/ObjectLookup.h"
#include "reports/PhysicalEphemeris.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::RecordLayout;

// In the headings '"' marks arcseconds and the byte 0xF8 is the degree sign.
struct Layouts {
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout screenTitle{"(T26,A)"};
  RecordLayout prompt{"(/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
  RecordLayout question{"(A,\\)"};
  RecordLayout tableTitle{"(T25,A,A)"};
  RecordLayout planetHeading1{
      "(T13,'Date',T31,'Time',T39,'Light',T46,'Vis Sq\"',T55,'Diam Phase Angle',T72,'Dfect')"};
  RecordLayout planetHeading2{
      "(T3,'Julian Date',T17,'Year Mon Da',T30,'h  m  s',T40,'Min',T46,'Mag Mag',T56,'\"',T69,'\xf8',T74,'\"')"};
  RecordLayout moonHeading1{"(T13,'Date',T32,'Time',T42,'Diam',T50,'Phase',T57,'Angle',T64,'Defect')"};
  RecordLayout moonHeading2{"(T3,'Julian Date',T17,'Year Mon Da',T31,'h  m  s',T45,'\"',T60,'\xf8',T68,'\"')"};
  RecordLayout rotationHeading1{"(/,T35,'Sub-Earth',T52,'Sub-Solar',T71,'North Pole')"};
  RecordLayout rotationHeading2{
      "(T13,'Date',T25,'Time',T33,'Long.',T41,'Lat.',T47,'Long.',T55,'Lat.',T61,'Dist.',T68,'PA',T72,'Dist.',"
      "T79,'PA')"};
  RecordLayout rotationHeading3{
      "(T3,'Julian Date',T16,'Mon',T20,'Da',T24,'h  m  s',T35,'\xf8',T42,'\xf8',T49,'\xf8',T56,'\xf8',T63,'\"',"
      "T69,'\xf8',T74,'\"',T80,'\xf8')"};
  RecordLayout planetRow{"(1X,F13.5,I6,1X,A,I3,A,F7.2,F5.1,F4.1,F6.2,F6.3,F6.1,F6.2)"};
  RecordLayout moonRow{"(1X,F13.5,I6,1X,A,I3,1X,A,F10.2,F7.3,F7.1,F9.2)"};
  // "(1X,F13.5,1X,A,I3,A,5F7.2,I4,F7.2,I4)" with the two distances as ready texts (A7), so that
  // a distance too wide for F7.2 can be given in the same columns with fewer decimals.
  RecordLayout rotationRow{"(1X,F13.5,1X,A,I3,A,4F7.2,A7,I4,A7,I4)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// A position angle to the nearest whole degree, halves away from zero; 359.5 and above give 360.
std::int64_t WholeDegrees(double positionAngle) {
  return static_cast<std::int16_t>(std::lround(positionAngle));
}

// A distance in seven columns: F7.2, or with fewer decimals when F7.2 has no room for it (the
// Moon's north pole lies up to about 1000 arcseconds from the centre of its disc); asterisks only
// when not even F7.0 holds it.
std::string SevenColumns(double value) {
  std::string text;
  for (int decimals = 2; decimals >= 0; --decimals) {
    text = shell::EditReal(value, 7, decimals, false);
    if (text.find('*') == std::string::npos) break;
  }
  return text;
}

// Asks for the object until the Moon or a planet other than the Earth is named. Returns false
// when a blank name asks to leave.
bool ChooseObject(ReportContext& context, catalog::ObjectCode& code, catalog::Name8& displayName) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
    sink.ToScreen(layouts.afterPrompt);
    console.HideCursor();
    if (catalog::CountNonBlank(typed) == 0) return false;
    catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
    if (code <= 0) {
      sink.Message({"Object must be a planet."});
    } else if (code == ephemeris::kEarth) {
      sink.Message({"Cannot compute Physical Ephemeris of Earth."});
    } else if (code == catalog::kObjectNotFound) {
      sink.Message({"Name not found.  Try again."});
    } else {
      return true;
    }
    sink.EndOfReportPause();
  }
}

}  // namespace

void PhysicalEphemerisReport(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();
  context.ephemeris.accuracyLevel = 2;

  sink.ToScreen(layouts.clear);
  sink.ToScreen(layouts.screenTitle, {"* * * Physical Ephemeris * * *"});
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  if (!ChooseObject(context, code, displayName)) return;

  double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);

  sink.ToScreen(layouts.question, {" Choose: Illumination or Rotation: "});
  console.ShowCursor();
  const std::string reply = sink.ReadReply();
  console.HideCursor();
  const char tableChoice = reply.empty() ? ' ' : reply[0];
  const bool illumination = tableChoice == 'I' || tableChoice == 'i';
  const bool moon = code == ephemeris::kMoon;

  sink.ToReport(layouts.tableTitle, {"Physical Ephemeris of ", catalog::View(displayName)});
  if (!illumination) {
    sink.ToReport(layouts.rotationHeading1);
    sink.ToReport(layouts.rotationHeading2);
    sink.ToReport(layouts.rotationHeading3);
  } else if (moon) {
    sink.ToReport(layouts.moonHeading1);
    sink.ToReport(layouts.moonHeading2);
  } else {
    sink.ToReport(layouts.planetHeading1);
    sink.ToReport(layouts.planetHeading2);
  }
  const TableKind table = !illumination ? TableKind::kRotation : moon ? TableKind::kMoonIllumination
                                                                      : TableKind::kIllumination;
  context.Tell(TableStart{table, code, false});

  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    PhysicalRow row;
    row.jd = jd;
    row.values = ComputePhysicalEphemeris(context.ephemeris, context.precessionNutation, jd, code);
    const PhysicalEphemeris& physical = row.values;
    // The ephemeris has already said why the date cannot be computed.
    if (physical.status != 0) break;
    const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
    const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9);
    const std::int64_t year = date.year;
    const std::int64_t day = date.day;
    if (!illumination) {
      const std::string subSolarDistance = SevenColumns(physical.subSolarDistance);
      const std::string northPoleDistance = SevenColumns(physical.northPoleDistance);
      sink.ToReport(layouts.rotationRow,
                    {jd, date.monthName, day, timeText, physical.subEarthLongitude, physical.subEarthLatitude,
                     physical.subSolarLongitude, physical.subSolarLatitude, subSolarDistance,
                     WholeDegrees(physical.subSolarPositionAngle), northPoleDistance,
                     WholeDegrees(physical.northPolePositionAngle)});
    } else if (moon) {
      sink.ToReport(layouts.moonRow, {jd, year, date.monthName, day, timeText, physical.equatorialDiameter,
                                      physical.illuminatedFraction, physical.phaseAngle, physical.defect});
    } else {
      sink.ToReport(layouts.planetRow, {jd, year, date.monthName, day, timeText, physical.lightTime,
                                        physical.magnitude, physical.surfaceBrightness, physical.equatorialDiameter,
                                        physical.illuminatedFraction, physical.phaseAngle, physical.defect});
    }
    context.Tell(row);
  }
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
