/*
 * Formats the Moon's day-by-day rows as a fixed-width text table or as csv, and runs the report
 * that prints them. RunMoonReport checks the line count, has the rows computed, hands them to one
 * of the two views and turns the number of rows it got into an exit status. Messages go to the
 * errors string and the table to the out string, so a table cut short can still be delivered along
 * with its warning.
 */
#include "cli/MoonReport.h"

#include <cmath>
#include <cstdio>

#include "cli/CommandLineRun.h"
#include "cli/CsvTable.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

// "1992 Apr 12 00:00", the TDT date to the minute.
std::string DateAndMinute(double jd) {
  // The negated comparison also catches NaN, which fails every ordering test, so neither NaN nor a
  // huge value reaches the calendar conversion.
  if (!(std::fabs(jd) < 1.0e9)) return "(no calendar date)";
  // Rounding to the minute comes before the split into date and time, so that a carry reaches the
  // date: 23:59:40 on 12 April becomes 00:00 on 13 April, not 24:00 on the 12th.
  const shell::CalendarDate date = shell::JulianToCalendar(std::round(jd * 1440.0) / 1440.0);
  // The hours come back as a fraction, so they are rounded again: 13.99999 h gives 840 minutes,
  // 14:00, where truncation would give 13:59. The remainder keeps the clock below 24:00.
  const long minutes = std::lround(date.hours * 60.0) % 1440;
  char text[48];
  // The month name is passed with its length, so it needs no terminating null.
  std::snprintf(text, sizeof text, "%04d %.*s %02d %02ld:%02ld", static_cast<int>(date.year),
                static_cast<int>(date.monthName.size()), date.monthName.data(), static_cast<int>(date.day),
                minutes / 60, minutes % 60);
  return text;
}

void Say(std::string& errors, const std::string& message) { errors += "deskeph: " + message + "\n"; }

}  // namespace

std::string MoonText(const std::vector<reports::MoonDayRow>& rows) {
  std::string text = "The Moon day by day, geocentric, apparent; TDT; angles in degrees\n\n";
  char line[160];
  // The widths of both heading lines and of the rows must change together: each adds up to 75
  // columns, and "Libration" stands over two columns of 7 (2 + 12 = 14).
  std::snprintf(line, sizeof line, "%-17s  %-12s%8s%7s%7s%6s%9s%7s\n", "", "Libration", "Colong-", "Axis", "Illum-",
                "Age", "Distance", "Semi-");
  text += line;
  std::snprintf(line, sizeof line, "%-17s%7s%7s%8s%7s%7s%6s%9s%7s\n", "Date        Time", "long.", "lat.", "itude",
                "P", "inated", "days", "km", "diam.'");
  text += line;
  for (const reports::MoonDayRow& row : rows) {
    char age[16];
    // An age that is not a number prints as a dash, in the same six columns as a real age.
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

int RunMoonReport(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& values,
                  std::string& out, std::string& errors) {
  const int lines = values.lineCount;
  if (lines < 1) {
    Say(errors, "the number of lines must be at least 1");
    return kExitUsage;
  }
  const std::vector<reports::MoonDayRow> rows = reports::ComputeMoonDayByDay(
      session.ephemeris, session.precessionNutation, session.places, values.startDate, values.interval, lines);
  // No rows at all is a refusal and leaves out untouched; a short table is handled below as a
  // partial success.
  if (rows.empty()) {
    Say(errors, "the start date is outside the span of the ephemeris");
    return kExitUsage;
  }
  out = options.format == OutputFormat::kCsv ? MoonCsv(rows) : MoonText(rows);
  // With 30 lines asked for and 12 computed, the 12 are already in out and the status tells the
  // caller that the table is incomplete.
  if (static_cast<int>(rows.size()) < lines) {
    Say(errors, "the table ends at the edge of the ephemeris span");
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
