/*
 * Formats rows of lunar data, one per date, as a fixed-width text table or as csv. Both functions
 * walk the rows once in the order given and share no state: the text rounds its numbers to fit
 * columns, while the csv leaves them to the csv helpers. The widths in the two heading formats and
 * in the row format must change together, or the headings drift from their columns.
 */
#include "views/MoonView.h"

#include <cmath>
#include <cstdio>

#include "shell/DateConversion.h"
#include "views/CsvTable.h"

namespace deskeph::cli {

namespace {

// "1992 Apr 12 00:00", the TDT date to the minute.
std::string DateAndMinute(double jd) {
  // Written as a negated comparison so that NaN, which fails every comparison, is caught along
  // with huge dates. The replacement is 18 characters, one more than the date column, so such a
  // row stands one column to the right.
  if (!(std::fabs(jd) < 1.0e9)) return "(no calendar date)";
  const shell::DateAndClock t = shell::RoundedDateAndClock(jd, 60000);
  char text[48];
  // The month name is passed as length and pointer, so it needs no terminating null.
  std::snprintf(text, sizeof text, "%04lld %.*s %02lld %02lld:%02lld", static_cast<long long>(t.year),
                static_cast<int>(t.monthName.size()), t.monthName.data(), static_cast<long long>(t.day),
                static_cast<long long>(t.hour), static_cast<long long>(t.minute));
  return text;
}

}  // namespace

std::string MoonText(const std::vector<reports::MoonDayRow>& rows) {
  std::string text = "The Moon day by day, geocentric, apparent; TDT; angles in degrees\n\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-17s  %-12s%8s%7s%7s%6s%9s%7s\n", "", "Libration", "Colong-", "Axis", "Illum-",
                "Age", "Distance", "Semi-");
  text += line;
  std::snprintf(line, sizeof line, "%-17s%7s%7s%8s%7s%7s%6s%9s%7s\n", "Date        Time", "long.", "lat.", "itude",
                "P", "inated", "days", "km", "diam.'");
  text += line;
  for (const reports::MoonDayRow& row : rows) {
    char age[16];
    // An age of NaN prints as a dash in the same six columns as a number, so the columns after it
    // stay in line.
    if (std::isnan(row.ageDays)) {
      std::snprintf(age, sizeof age, "%6s", "-");
    } else {
      std::snprintf(age, sizeof age, "%6.1f", row.ageDays);
    }
    std::snprintf(line, sizeof line, "%-17s%+7.2f%+7.2f%8.2f%7.2f%7.3f%s%9.0f%7.2f\n", DateAndMinute(row.jd).c_str(),
                  row.librationLongitude, row.librationLatitude, row.colongitude, row.axisPositionAngle,
                  row.illuminatedFraction, age, row.distanceKm, row.semidiameterArcmin);
    text += line;
  }
  return text;
}

std::string MoonCsv(const std::vector<reports::MoonDayRow>& rows) {
  std::string text =
      "julian_date_tdt,date_time,libration_longitude_deg,libration_latitude_deg,colongitude_deg,"
      "axis_position_angle_deg,illuminated_fraction,age_days,distance_km,semidiameter_arcmin\r\n";
  for (const reports::MoonDayRow& row : rows) {
    text += CsvNumber(row.jd) + "," + IsoDateTime(row.jd) + "," + CsvNumber(row.librationLongitude) + "," +
            CsvNumber(row.librationLatitude) + "," + CsvNumber(row.colongitude) + "," +
            CsvNumber(row.axisPositionAngle) + "," + CsvNumber(row.illuminatedFraction) + "," +
            CsvNumber(row.ageDays) + "," + CsvNumber(row.distanceKm) + "," + CsvNumber(row.semidiameterArcmin) +
            "\r\n";
  }
  return text;
}

}  // namespace deskeph::cli
