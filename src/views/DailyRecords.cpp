/*
 * Prints the daily configurations table as fixed-column text. Table sends the heading lines for
 * the date, then each Row call sends one line for one body. Both draw on one shared set of
 * FORTRAN-style layouts and pass values in field order to sink_, with angles and times already
 * turned into text.
 */
#include <cmath>
#include <string>

#include "ephemeris/Geometry.h"
#include "reports/DailyConfigurationReport.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::RecordLayout;

using ephemeris::kDegreesPerRadian;

struct Layouts {
  RecordLayout header{"(11X,'Geocentric Configurations for ',I4,1X,A3,1X,I2,' AT ',A8,' TDT')"};
  RecordLayout columns{
      "(44X,'Position wrt Sun',3X,'(Moon Phase)',/,' Object ',6X,'RA',9X,'Dec',7X,'Dist',6X,'HA Diff',3X,"
      "'Elong',5X,'Mag',2X,'Dia',3X,'%Il')"};
  RecordLayout units{"(T14,A,T26,A,T30,A,T37,A,T49,A,T60,A,T73,A)"};
  // The colon ends the Sun's row after its distance; the Moon's phase text at T63 covers its
  // magnitude and diameter, which do not fit their fields.
  RecordLayout row{"(1X,A8,2(3X,A8),3X,F7.4,:,3X,A8,3X,A1,I4,4X,F4.1,3X,I2,3X,I3,T63,A11)"};
};

// The layouts are built on the first call and reused by every later table and row.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

}  // namespace

void DailyRecords::Table(const reports::TableStart& table) {
  const Layouts& layouts = TheLayouts();
  const shell::CalendarDate date = shell::JulianToClockDate(table.jd, 0);
  const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
  sink_.ToReport(layouts.header,
                 {static_cast<std::int64_t>(date.year), date.monthName, static_cast<std::int64_t>(date.day), timeText});
  sink_.ToReport(layouts.columns);
  sink_.ToReport(layouts.units, {"h  m  s", "\xf8", "'", "AU", "h  m", "\xf8", "\""});
}

void DailyRecords::Row(const reports::DailyRow& row) {
  const Layouts& layouts = TheLayouts();
  const std::string name(row.name);
  const std::string raText = shell::FormatSexagesimal(row.raRadians, 1, 0, 2, 0, 8);
  const std::string decText = shell::FormatDegMin(row.decRadians * kDegreesPerRadian, 3, 8);
  // The Sun stops after its distance because the next columns are measured from the Sun itself.
  if (row.sun) {
    sink_.ToReport(layouts.row, {name, raText, decText, row.distance});
    return;
  }
  const std::string haText = shell::FormatSexagesimal(row.haDifference, 3, 2, 2, -1, 8);
  const std::int64_t e = reports::RoundedElongation(row.elongation);
  // Adding a half before truncating rounds a non-negative diameter: 15.6 becomes 16.
  const std::int64_t dia = static_cast<std::int64_t>(row.diameter + 0.5);
  const std::int64_t percent = static_cast<std::int64_t>(std::round(row.illuminatedFraction * 100.0));
  if (row.moon) {
    // Values fill fields in order, so magnitude and diameter must still be passed here. They land
    // in columns 65-68 and 72-73, then the phase text overwrites 63-73; the percentage in 77-79
    // survives.
    sink_.ToReport(layouts.row, {name, raText, decText, row.distance, haText, row.direction, e, row.magnitude, dia,
                                 percent, row.moonPhase});
  } else {
    sink_.ToReport(layouts.row,
                   {name, raText, decText, row.distance, haText, row.direction, e, row.magnitude, dia, percent});
  }
}

}  // namespace deskeph::views
