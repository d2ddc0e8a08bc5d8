// The apparent table's layout for topocentric places, and its csv.
#include "views/SkyViews.h"

#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"
#include "views/CsvTable.h"

namespace deskeph::cli::sky {

// The apparent table's layouts, with a line naming the place under the title.
std::vector<std::string> TopocentricRecords(const Target& target, const shell::InitialValues& values,
                                            const std::vector<reports::TopocentricRow>& rows) {
  // These layouts are function-local statics, so they are built on the first call and reused by
  // later ones. Column numbers in them count the leading character that write removes, so T28 ends
  // up as printed column 27.
  static const shell::RecordLayout title{"(T28,A,A)"};
  static const shell::RecordLayout placeLine{"(1X,A)"};
  static const shell::RecordLayout bodyHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec',T71,'Dist')"};
  static const shell::RecordLayout bodyHeading2{
      "(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"','        AU')"};
  static const shell::RecordLayout starHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec')"};
  static const shell::RecordLayout starHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"')"};
  static const shell::RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,F12.7)"};
  // A negative target code marks a star, which gets headings and rows without a distance.
  const bool star = target.code < 0;
  std::vector<std::string> records;
  // Formats one value list and appends the resulting records without their first character, the
  // blank that 1X or a T position leaves there. An empty record is passed through as it is,
  // because substr(1) on an empty string throws.
  auto write = [&](const shell::RecordLayout& layout, std::initializer_list<shell::LayoutValue> list) {
    shell::LayoutOutput output;
    layout.WriteInto(std::span<const shell::LayoutValue>(list.begin(), list.size()), output);
    for (const std::string& record : output.Records()) records.push_back(record.empty() ? record : record.substr(1));
  };
  // Pads the name to at least 8 characters: "MARS" gains four blanks, a longer name stays whole.
  // The size test keeps the unsigned subtraction from wrapping around.
  const std::string name = target.name + std::string(target.name.size() < 8 ? 8 - target.name.size() : 0, ' ');
  write(title, {"Topocentric Places of ", name});
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  const std::string place =
      "  seen from Longitude " + longitudeText + "  Latitude " + latitudeText + Printf("  Height %.0f m", values.height);
  write(placeLine, {place});
  write(star ? starHeading1 : bodyHeading1, {});
  write(star ? starHeading2 : bodyHeading2, {});
  for (const reports::TopocentricRow& r : rows) {
    const shell::CalendarDate date = shell::JulianToClockDate(r.jd, 0);
    const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9);
    const std::string raText = shell::FormatSexagesimal(r.ra, 3, 0, 2, 3, 14);
    const std::string decText = shell::FormatSexagesimal(r.dec, 4, 2, 3, 2, 14);
    if (star) {
      // A star passes seven values, so the layout's closing F12.7 has none to print. The braced
      // std::int64_t widens year and day for the integer fields I6 and I3.
      write(row, {r.jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText, raText, decText});
    } else {
      write(row, {r.jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText, raText, decText,
                  r.distance});
    }
  }
  return records;
}

// Header and rows both depend on star, giving four columns for a star and five otherwise. Empty
// rows still yield the header line.
std::string TopocentricCsv(const Target& target, const std::vector<reports::TopocentricRow>& rows) {
  const bool star = target.code < 0;
  std::string out = star ? "julian_date_tdt,date_time_tdt,ra_hours,dec_degrees\r\n"
                         : "julian_date_tdt,date_time_tdt,ra_hours,dec_degrees,distance_au\r\n";
  for (const reports::TopocentricRow& r : rows) {
    out += CsvNumber(r.jd) + "," + IsoDateTime(r.jd) + "," + CsvNumber(r.ra) + "," + CsvNumber(r.dec);
    if (!star) out += "," + CsvNumber(r.distance);
    out += "\r\n";
  }
  return out;
}

}  // namespace deskeph::cli::sky
