// The altaz table as text and csv.
#include "views/SkyViews.h"

#include <cstdlib>

#include "shell/AngleFormatting.h"
#include "views/CsvTable.h"

namespace deskeph::cli::sky {

// Returns one string a line, without line ends, and with no rows the headings still stand. Whether
// the target has a disc is decided once: the S.D. column must appear in both heading lines and in
// each row together, or the columns no longer line up.
std::vector<std::string> AltAzText(const Target& target, const shell::InitialValues& values,
                                   const std::vector<reports::AltAzRow>& rows) {
  const bool disc = HasDisc(target.code);
  std::vector<std::string> lines;
  lines.push_back(Centred("Altitude and Azimuth of " + target.name + " (topocentric)"));
  lines.push_back("");
  lines.push_back(PlaceLine(values));
  lines.push_back("");
  lines.push_back(std::string("   Julian Date    Year Mon Da  h  m  s   Azimuth   Altitude   Apparent") +
                  (disc ? "     S.D." : ""));
  lines.push_back(std::string("       UT        ") + "   zone time" +
                  "           " + kDegree + "          " + kDegree + "          " + kDegree + (disc ? "        '" : ""));
  const int zone = values.timeZone;
  for (const reports::AltAzRow& row : rows) {
    // The zone is added as a fraction of a day, so the calendar columns show zone time while the
    // first column stays UT: zone -6 takes 0.25 day off.
    const shell::CalendarDate date = shell::JulianToClockDate(row.julianDateUt + zone / 24.0, 0);
    const std::string time = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
    // The precision in %.3s stops the read after three characters, so the month name is cut to fit
    // and needs no terminating NUL.
    std::string line = Printf("%14.5f  %4d %.3s %2d %s %9.4f %10.4f %10.4f", row.julianDateUt, date.year,
                              date.monthName.data(), date.day, time.c_str(), row.azimuth, row.altitude,
                              row.apparentAltitude);
    // Degrees become arcminutes here, 0.25 giving 15.00; the csv keeps degrees.
    if (disc) line += Printf(" %8.2f", row.semidiameter * 60.0);
    lines.push_back(line);
  }
  return lines;
}

std::string AltAzCsv(const Target& target, int zone, const std::vector<reports::AltAzRow>& rows) {
  const bool disc = HasDisc(target.code);
  std::string out = "julian_date_ut,date_time,azimuth_deg,altitude_deg,apparent_altitude_deg";
  out += disc ? ",semidiameter_deg\r\n" : "\r\n";
  for (const reports::AltAzRow& row : rows) {
    std::string date = IsoDateTime(row.julianDateUt + zone / 24.0);
    // The sign is written apart from the digits so that the hours keep two places: -6 gives -06:00
    // and 0 gives +00:00.
    date += Printf("%c%02d:00", zone < 0 ? '-' : '+', std::abs(zone));
    out += CsvNumber(row.julianDateUt) + "," + date + "," + CsvNumber(row.azimuth) + "," + CsvNumber(row.altitude) +
           "," + CsvNumber(row.apparentAltitude);
    if (disc) out += "," + CsvNumber(row.semidiameter);
    out += "\r\n";
  }
  return out;
}

}  // namespace deskeph::cli::sky
