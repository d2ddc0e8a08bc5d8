#include <cmath>
#include <cstdint>
#include <string>

#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::RecordLayout;

// In the headings '"' marks arcseconds and the byte 0xF8 is the degree sign.
struct Layouts {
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


}  // namespace

void PhysicalEphemerisRecords::Table(const reports::TableStart& table) {
  const Layouts& layouts = TheLayouts();
  kind_ = table.kind;
  sink_.ToReport(layouts.tableTitle, {"Physical Ephemeris of ", std::string_view(name_)});
  if (kind_ == reports::TableKind::kRotation) {
    sink_.ToReport(layouts.rotationHeading1);
    sink_.ToReport(layouts.rotationHeading2);
    sink_.ToReport(layouts.rotationHeading3);
  } else if (kind_ == reports::TableKind::kMoonIllumination) {
    sink_.ToReport(layouts.moonHeading1);
    sink_.ToReport(layouts.moonHeading2);
  } else {
    sink_.ToReport(layouts.planetHeading1);
    sink_.ToReport(layouts.planetHeading2);
  }
}

void PhysicalEphemerisRecords::Row(const reports::PhysicalRow& row) {
  const Layouts& layouts = TheLayouts();
  const reports::PhysicalEphemeris& physical = row.values;
  const double jd = row.jd;
  const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
  const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9);
  const std::int64_t year = date.year;
  const std::int64_t day = date.day;
  if (kind_ == reports::TableKind::kRotation) {
    const std::string subSolarDistance = SevenColumns(physical.subSolarDistance);
    const std::string northPoleDistance = SevenColumns(physical.northPoleDistance);
    sink_.ToReport(layouts.rotationRow,
                   {jd, date.monthName, day, timeText, physical.subEarthLongitude, physical.subEarthLatitude,
                    physical.subSolarLongitude, physical.subSolarLatitude, subSolarDistance,
                    WholeDegrees(physical.subSolarPositionAngle), northPoleDistance,
                    WholeDegrees(physical.northPolePositionAngle)});
  } else if (kind_ == reports::TableKind::kMoonIllumination) {
    sink_.ToReport(layouts.moonRow, {jd, year, date.monthName, day, timeText, physical.equatorialDiameter,
                                     physical.illuminatedFraction, physical.phaseAngle, physical.defect});
  } else {
    sink_.ToReport(layouts.planetRow, {jd, year, date.monthName, day, timeText, physical.lightTime,
                                       physical.magnitude, physical.surfaceBrightness, physical.equatorialDiameter,
                                       physical.illuminatedFraction, physical.phaseAngle, physical.defect});
  }
}

}  // namespace deskeph::views
