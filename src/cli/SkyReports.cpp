#include "cli/SkyReports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "cli/CommandLineRun.h"
#include "cli/CsvTable.h"
#include "cli/ExactDaylightChart.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/ExactRiseSet.h"
#include "platform/CodePage437.h"
#include "reports/AltAzTable.h"
#include "reports/RiseSetComputation.h"
#include "reports/Tonight.h"
#include "reports/TopocentricPlaces.h"
#include "shell/RecordLayout.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

constexpr char kDegree = '\xf8';  // code page 437

void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

// The program objects of one run: its own ephemeris state, whose messages at the span's edge
// are not wanted (the rows stop there and the run says so), full accuracy.
struct SkyObjects {
  explicit SkyObjects(reports::Session& session)
      : ephemeris(silent, session.ephemeris.Year()), precessionNutation(ephemeris),
        places(ephemeris, precessionNutation, session.stars) {
    ephemeris.accuracyLevel = 1;
  }
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris;
  ephemeris::PrecessionNutation precessionNutation;
  ephemeris::PlaceComputation places;
};

// The lines of a view (code page 437, no carriage control) in the chosen format.
std::string Render(const std::vector<std::string>& lines, OutputFormat format) {
  std::string out;
  if (format == OutputFormat::kRecords) {
    for (const std::string& line : lines) out += " " + line + "\r\n";
    return out;
  }
  const platform::ScreenCharset charset = platform::ScreenCharsetOfLocale();
  for (const std::string& line : lines) {
    platform::AppendCp437ForScreen(out, line, charset);
    out += '\n';
  }
  return out;
}

// Appends the records to the --output file, as F2's file receives them.
bool AppendOutput(const CommandLineOptions& options, const std::vector<std::string>& lines, std::string& errors) {
  if (!options.output) return true;
  std::FILE* file = std::fopen(options.output->c_str(), "ab");
  if (file == nullptr) {
    Say(errors, "--output '" + *options.output + "': cannot be opened");
    return false;
  }
  const std::string records = Render(lines, OutputFormat::kRecords);
  const bool written = std::fwrite(records.data(), 1, records.size(), file) == records.size();
  if (std::fclose(file) != 0 || !written) {
    Say(errors, "--output '" + *options.output + "': could not be written");
    return false;
  }
  return true;
}

std::string Printf(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The date and time of a Julian date in some zone: calendar of jd + zone hours.
shell::CalendarDate ZoneDate(double jdUt, int zoneHours) { return shell::JulianToCalendar(jdUt + zoneHours / 24.0); }

// ISO 8601 in zone time with the zone's offset, to the second.
std::string ZoneIso(double jdUt, int zoneHours) {
  std::string text = IsoDateTime(jdUt + zoneHours / 24.0 + 0.5 / 86400.0);
  if (text.size() < 19) return {};
  text.resize(19);  // to the second
  return text + Printf("%c%02d:00", zoneHours < 0 ? '-' : '+', std::abs(zoneHours));
}

std::string IsoDay(double jdUt, int zoneHours) {
  const std::string text = IsoDateTime(jdUt + zoneHours / 24.0 + 1.0 / 86400.0);
  return text.substr(0, 10);
}

// "hh mm" of an instant in the zone day that begins at dayStartUt, rounded to the minute and
// kept inside the day.
std::string HourMinute(double jdUt, double dayStartUt) {
  long minutes = std::lround((jdUt - dayStartUt) * 1440.0);
  if (minutes < 0) minutes = 0;
  if (minutes > 1439) minutes = 1439;
  return Printf("%02ld %02ld", minutes / 60, minutes % 60);
}

std::string PlaceLine(const shell::InitialValues& values, bool withZone) {
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  std::string line = " Longitude " + longitudeText + "   Latitude " + latitudeText +
                     Printf("   Height %6.0f m", values.height);
  line += withZone ? Printf("   Time Zone UT%+3d", values.timeZone) : std::string("   Time UT");
  return line;
}

std::string Centred(const std::string& text) {
  const std::size_t pad = text.size() < 79 ? (79 - text.size()) / 2 : 0;
  return std::string(pad, ' ') + text;
}

struct Target {
  std::int16_t code = catalog::kObjectNotFound;
  std::string name;
};

bool FindTarget(const CommandLineOptions& options, reports::Session& session, Target& target, std::string& errors) {
  catalog::Name8 displayName{};
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::LookupObject(session.catalog, session.catalogFiles, catalog::MakeName8(options.object), code, displayName);
  if (code == catalog::kObjectNotFound) {
    Say(errors, "'" + options.object + "': Name not found.");
    return false;
  }
  if (code == ephemeris::kEarth) {
    Say(errors, "'" + options.object + "': the observer stands on the Earth");
    return false;
  }
  if (!catalog::ObjectGivesPlace(session.catalog, code)) {
    Say(errors, std::string(catalog::kUncomputableRecordMessage));
    return false;
  }
  target.code = code;
  target.name = Trimmed(catalog::View(displayName));
  return true;
}

bool HasDisc(std::int16_t code) { return code == ephemeris::kSun || code == ephemeris::kMoon; }

// ---- altaz ----

std::vector<std::string> AltAzText(const Target& target, const shell::InitialValues& values, bool zoned,
                                   const std::vector<reports::AltAzRow>& rows) {
  const bool disc = HasDisc(target.code);
  std::vector<std::string> lines;
  lines.push_back(Centred("Altitude and Azimuth of " + target.name + " (topocentric)"));
  lines.push_back("");
  lines.push_back(PlaceLine(values, zoned));
  lines.push_back("");
  lines.push_back(std::string("   Julian Date    Year Mon Da  h  m  s   Azimuth   Altitude   Apparent") +
                  (disc ? "     S.D." : ""));
  lines.push_back(std::string("       UT        ") + (zoned ? "   zone time" : "          UT") +
                  "           " + kDegree + "          " + kDegree + "          " + kDegree + (disc ? "        '" : ""));
  const int zone = zoned ? values.timeZone : 0;
  for (const reports::AltAzRow& row : rows) {
    const shell::CalendarDate date = ZoneDate(row.julianDateUt, zone);
    const std::string time = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
    std::string line = Printf("%14.5f  %4d %.3s %2d %s %9.4f %10.4f %10.4f", row.julianDateUt, date.year,
                              date.monthName.data(), date.day, time.c_str(), row.azimuth, row.altitude,
                              row.apparentAltitude);
    if (disc) line += Printf(" %8.2f", row.semidiameter * 60.0);
    lines.push_back(line);
  }
  return lines;
}

std::string AltAzCsv(const Target& target, int zone, bool zoned, const std::vector<reports::AltAzRow>& rows) {
  const bool disc = HasDisc(target.code);
  std::string out = "julian_date_ut,date_time,azimuth_deg,altitude_deg,apparent_altitude_deg";
  out += disc ? ",semidiameter_deg\r\n" : "\r\n";
  for (const reports::AltAzRow& row : rows) {
    std::string date = IsoDateTime(row.julianDateUt + (zoned ? zone / 24.0 : 0.0));
    if (zoned) date += Printf("%c%02d:00", zone < 0 ? '-' : '+', std::abs(zone));
    out += CsvNumber(row.julianDateUt) + "," + date + "," + CsvNumber(row.azimuth) + "," + CsvNumber(row.altitude) +
           "," + CsvNumber(row.apparentAltitude);
    if (disc) out += "," + CsvNumber(row.semidiameter);
    out += "\r\n";
  }
  return out;
}

// ---- riseset --exact ----

std::string EventTime(const std::vector<events::SkyEvent>& list, std::size_t k, events::DayMark mark,
                      double dayStartUt, double tdtMinusUt) {
  if (k < list.size()) return HourMinute(list[k].jd - tdtMinusUt, dayStartUt);
  if (k == 0 && mark == events::DayMark::kUpAllDay) return "** **";
  if (k == 0 && mark == events::DayMark::kDownAllDay) return "-- --";
  return "     ";
}

std::string EventAngle(const std::vector<events::SkyEvent>& list, std::size_t k, events::DayMark mark, bool altitude) {
  if (k < list.size()) return Printf("(%5.1f)", altitude ? list[k].apparentAltitude : list[k].azimuth);
  if (k == 0 && mark == events::DayMark::kUpAllDay) return "( ***)";
  if (k == 0 && mark == events::DayMark::kDownAllDay) return "( ---)";
  return "       ";
}

std::vector<std::string> ExactText(const Target& target, const shell::InitialValues& values, bool twilight,
                                   const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt) {
  const int zone = values.timeZone;
  std::vector<std::string> lines;
  lines.push_back(Centred("Rise, Transit and Set of " + target.name + ": exact, topocentric"));
  lines.push_back("");
  lines.push_back(PlaceLine(values, true));
  lines.push_back(HasDisc(target.code) ? " Rise and set of the upper limb at -34', transit of the centre"
                                       : " Rise and set of the centre at -34', transit of the centre");
  lines.push_back("");
  lines.push_back("    Date           Rise  (Azm)       Transit  (Alt)         Set  (Azm)");
  lines.push_back(std::string("                   h  m      ") + kDegree + "        h  m      " + kDegree +
                  "         h  m      " + kDegree);
  for (const events::ExactRiseSetDay& day : rows) {
    const shell::CalendarDate date = ZoneDate(day.startUt + 0.5 / 86400.0, zone);
    const std::size_t count = std::max({day.rises.size(), day.transits.size(), day.sets.size(), std::size_t{1}});
    for (std::size_t k = 0; k < count; ++k) {
      const std::string head =
          k == 0 ? Printf(" %4d %.3s %2d", date.year, date.monthName.data(), date.day) : std::string(12, ' ');
      lines.push_back(head + "     " + EventTime(day.rises, k, day.mark, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.rises, k, day.mark, false) + "     " +
                      EventTime(day.transits, k, events::DayMark::kNone, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.transits, k, events::DayMark::kNone, true) + "     " +
                      EventTime(day.sets, k, day.mark, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.sets, k, day.mark, false));
    }
  }
  if (!twilight) return lines;
  lines.push_back("");
  lines.push_back(Centred("Times of Twilight: exact, the Sun's centre at -6, -12, -18" + std::string(1, kDegree)));
  lines.push_back("");
  lines.push_back("                       Civil             Nautical           Astronomical");
  lines.push_back("    Date          Morning Evening   Morning Evening   Morning Evening");
  lines.push_back("                    h  m    h  m      h  m    h  m      h  m    h  m");
  auto mark = [](events::DayMark m) -> std::string {
    // The twilight table's marks: below the level all day, or above it all day.
    return m == events::DayMark::kDownAllDay ? "## ##" : m == events::DayMark::kUpAllDay ? "-- --" : "     ";
  };
  for (const events::ExactRiseSetDay& day : rows) {
    const shell::CalendarDate date = ZoneDate(day.startUt + 0.5 / 86400.0, zone);
    std::size_t count = 1;
    for (std::size_t i = 0; i < 3; ++i) count = std::max({count, day.dawns[i].size(), day.dusks[i].size()});
    for (std::size_t k = 0; k < count; ++k) {
      std::string line =
          k == 0 ? Printf(" %4d %.3s %2d", date.year, date.monthName.data(), date.day) : std::string(12, ' ');
      for (std::size_t i = 0; i < 3; ++i) {
        const std::string dawn = k < day.dawns[i].size()
                                     ? HourMinute(day.dawns[i][k].jd - tdtMinusUt, day.startUt)
                                     : (k == 0 ? mark(day.twilightMarks[i]) : "     ");
        const std::string dusk = k < day.dusks[i].size()
                                     ? HourMinute(day.dusks[i][k].jd - tdtMinusUt, day.startUt)
                                     : (k == 0 ? mark(day.twilightMarks[i]) : "     ");
        line += "     " + dawn + "   " + dusk;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::string ExactCsv(bool twilight, int zone, const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt) {
  std::string out =
      "date,rise,rise_azimuth_deg,transit,transit_altitude_deg,set,set_azimuth_deg,rise_2,rise_2_azimuth_deg,"
      "transit_2,transit_2_altitude_deg,set_2,set_2_azimuth_deg,all_day";
  if (twilight) out += ",civil_dawn,civil_dusk,nautical_dawn,nautical_dusk,astronomical_dawn,astronomical_dusk";
  out += "\r\n";
  auto time = [&](const std::vector<events::SkyEvent>& list, std::size_t k) {
    return k < list.size() ? ZoneIso(list[k].jd - tdtMinusUt, zone) : std::string();
  };
  auto angle = [&](const std::vector<events::SkyEvent>& list, std::size_t k, bool altitude) {
    return k < list.size() ? CsvNumber(altitude ? list[k].apparentAltitude : list[k].azimuth) : std::string();
  };
  for (const events::ExactRiseSetDay& day : rows) {
    out += IsoDay(day.startUt, zone);
    for (std::size_t k = 0; k < 2; ++k) {
      out += "," + time(day.rises, k) + "," + angle(day.rises, k, false) + "," + time(day.transits, k) + "," +
             angle(day.transits, k, true) + "," + time(day.sets, k) + "," + angle(day.sets, k, false);
    }
    out += day.mark == events::DayMark::kUpAllDay ? ",up" : day.mark == events::DayMark::kDownAllDay ? ",down" : ",";
    if (twilight) {
      for (std::size_t i = 0; i < 3; ++i) out += "," + time(day.dawns[i], 0) + "," + time(day.dusks[i], 0);
    }
    out += "\r\n";
  }
  return out;
}

// ---- tonight ----

using reports::TonightEvent;

constexpr const char* kTonightEventNames[] = {
    "sunset", "civil-dusk", "nautical-dusk", "astronomical-dusk", "astronomical-dawn", "nautical-dawn", "civil-dawn",
    "sunrise", "rise", "transit", "set", "at-nautical-dusk", "visible-from", "visible-to", "magnitude",
    "illuminated-fraction"};

constexpr const char* kBodyNames[] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter",
                                      "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};

const reports::TonightRow* FindRow(const reports::TonightTable& table, std::int16_t body, TonightEvent event) {
  for (const reports::TonightRow& row : table.rows) {
    if (row.body == body && row.event == event && !std::isnan(row.jdUt)) return &row;
  }
  return nullptr;
}

std::string ClockTime(const reports::TonightRow* row, int zone) {
  if (row == nullptr) return "--:--";
  const shell::CalendarDate date = ZoneDate(row->jdUt + 30.0 / 86400.0, zone);
  const int minutes = static_cast<int>(date.hours * 60.0);
  return Printf("%02d:%02d", minutes / 60, minutes % 60);
}

std::vector<std::string> TonightText(const shell::InitialValues& values, const reports::TonightTable& table) {
  const int zone = values.timeZone;
  const shell::CalendarDate first = ZoneDate(table.noonUt, zone);
  const shell::CalendarDate next = ZoneDate(table.noonUt + 1.0, zone);
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  std::vector<std::string> lines;
  lines.push_back(Centred(Printf("Tonight, %d %.3s %d to %.3s %d", first.year, first.monthName.data(), first.day,
                                 next.monthName.data(), next.day)));
  lines.push_back(" Longitude " + longitudeText + "   Latitude " + latitudeText + Printf("   Height %6.0f m", values.height) +
                  Printf("   Time Zone UT%+3d", zone));
  lines.push_back("");
  auto at = [&](std::int16_t body, TonightEvent e) { return ClockTime(FindRow(table, body, e), zone); };
  const bool sets = FindRow(table, ephemeris::kSun, TonightEvent::kSunset) != nullptr;
  const bool rises = FindRow(table, ephemeris::kSun, TonightEvent::kSunrise) != nullptr;
  lines.push_back(" Sun      sets " + at(0, TonightEvent::kSunset) + "   rises " + at(0, TonightEvent::kSunrise) +
                  Printf("   lowest %.1f", table.lowestSun) + kDegree);
  lines.push_back(" Dusk     civil " + at(0, TonightEvent::kCivilDusk) + "   nautical " +
                  at(0, TonightEvent::kNauticalDusk) + "   astronomical " + at(0, TonightEvent::kAstronomicalDusk));
  lines.push_back(" Dawn     astronomical " + at(0, TonightEvent::kAstronomicalDawn) + "   nautical " +
                  at(0, TonightEvent::kNauticalDawn) + "   civil " + at(0, TonightEvent::kCivilDawn));
  // Without a sunset or a sunrise the Sun stays on one side of the horizon from noon to noon.
  const bool upAllNight = !sets && !rises && table.lowestSun > events::kRiseSetAltitude;
  const bool downAllDay = !sets && !rises && table.highestSun < events::kRiseSetAltitude;
  if (upAllNight) lines.push_back(" The Sun does not set tonight: no darkness tonight.");
  if (downAllDay) lines.push_back(" The Sun does not rise from noon to noon.");
  if (!upAllNight && table.lowestSun > -18.0) {
    const double level = table.lowestSun > -6.0 ? -6.0 : table.lowestSun > -12.0 ? -12.0 : -18.0;
    lines.push_back(Printf(" No darkness tonight: the Sun's centre stays above %.0f", level) + kDegree +
                    (level == -18.0 ? " (no astronomical night)." : "."));
  }
  const reports::TonightRow* fraction = FindRow(table, ephemeris::kMoon, TonightEvent::kIlluminatedFraction);
  lines.push_back(" Moon     rises " + at(10, TonightEvent::kRise) + "   sets " + at(10, TonightEvent::kSet) +
                  Printf("   illuminated %3.0f%% at midnight", fraction != nullptr ? fraction->value * 100.0 : 0.0));
  lines.push_back("");
  lines.push_back(std::string(" Planet    Rise Transit   Set  nautical dusk  Mag   Seen above 5") + kDegree +
                  ", Sun below -6" + kDegree);
  lines.push_back(std::string("                                  Alt     Azm"));
  for (std::int16_t body : {1, 2, 4, 5, 6, 7, 8}) {
    const auto b = static_cast<std::int16_t>(body);
    std::string line = Printf(" %-8s %s  %s  %s", kBodyNames[b], at(b, TonightEvent::kRise).c_str(),
                              at(b, TonightEvent::kTransit).c_str(), at(b, TonightEvent::kSet).c_str());
    const reports::TonightRow* dusk = FindRow(table, b, TonightEvent::kAtNauticalDusk);
    line += dusk != nullptr ? Printf(" %6.1f  %6.1f", dusk->altitude, dusk->azimuth) : std::string("      --      --");
    const reports::TonightRow* magnitude = FindRow(table, b, TonightEvent::kMagnitude);
    line += Printf(" %5.1f   ", magnitude != nullptr ? magnitude->value : 0.0);
    bool seen = false;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const reports::TonightRow& row = table.rows[i];
      if (row.body != b || row.event != TonightEvent::kVisibleFrom || i + 1 >= table.rows.size()) continue;
      const reports::TonightRow& to = table.rows[i + 1];
      line += (seen ? ", " : "") + ClockTime(&row, zone) + "-" + ClockTime(&to, zone) + Printf(" %.1f h", row.value);
      seen = true;
    }
    if (!seen) line += "not seen";
    lines.push_back(line);
  }
  return lines;
}

std::string TonightCsv(const reports::TonightTable& table, int zone) {
  std::string out = "object,event,date_time,altitude_deg,azimuth_deg,value\r\n";
  for (const reports::TonightRow& row : table.rows) {
    if (std::isnan(row.jdUt)) continue;
    std::string name = kBodyNames[row.body];
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool valueOnly = row.event == TonightEvent::kMagnitude || row.event == TonightEvent::kIlluminatedFraction;
    out += name + "," + kTonightEventNames[static_cast<int>(row.event)] + "," + ZoneIso(row.jdUt, zone) + "," +
           (valueOnly ? std::string() : CsvNumber(row.altitude)) + "," +
           (valueOnly ? std::string() : CsvNumber(row.azimuth)) + "," + CsvNumber(row.value) + "\r\n";
  }
  return out;
}

// ---- apparent --topocentric ----

// The apparent table's layouts, with a line naming the place under the title.
std::vector<std::string> TopocentricRecords(const Target& target, const shell::InitialValues& values,
                                            const std::vector<reports::TopocentricRow>& rows) {
  static const shell::RecordLayout title{"(T28,A,A)"};
  static const shell::RecordLayout placeLine{"(1X,A)"};
  static const shell::RecordLayout bodyHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec',T71,'Dist')"};
  static const shell::RecordLayout bodyHeading2{
      "(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"','        AU')"};
  static const shell::RecordLayout starHeading1{"(T13,'Date',T31,'Time',T43,'RA',T59,'Dec')"};
  static const shell::RecordLayout starHeading2{"(T3,'Julian Date   Year Mon Da  h  m  s    h  m  s',T57,'\xf8  ''  \"')"};
  static const shell::RecordLayout row{"(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,F12.7)"};
  const bool star = target.code < 0;
  std::vector<std::string> records;
  auto write = [&](const shell::RecordLayout& layout, std::initializer_list<shell::LayoutValue> list) {
    shell::LayoutOutput output;
    layout.WriteInto(std::span<const shell::LayoutValue>(list.begin(), list.size()), output);
    for (const std::string& record : output.Records()) records.push_back(record.empty() ? record : record.substr(1));
  };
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
    const shell::CalendarDate date = shell::JulianToCalendar(r.jd);
    const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9);
    const std::string raText = shell::FormatSexagesimal(r.ra, 3, 0, 2, 3, 14);
    const std::string decText = shell::FormatSexagesimal(r.dec, 4, 2, 3, 2, 14);
    if (star) {
      write(row, {r.jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText, raText, decText});
    } else {
      write(row, {r.jd, std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText, raText, decText,
                  r.distance});
    }
  }
  return records;
}

std::string TopocentricCsv(const Target& target, const std::vector<reports::TopocentricRow>& rows) {
  const bool star = target.code < 0;
  std::string out = star ? "julian_date,date_time,ra_hours,dec_degrees\r\n"
                         : "julian_date,date_time,ra_hours,dec_degrees,distance_au\r\n";
  for (const reports::TopocentricRow& r : rows) {
    out += CsvNumber(r.jd) + "," + IsoDateTime(r.jd) + "," + CsvNumber(r.ra) + "," + CsvNumber(r.dec);
    if (!star) out += "," + CsvNumber(r.distance);
    out += "\r\n";
  }
  return out;
}

// The UT Julian date of 0h zone time of the zone day that holds the instant jd (taken as zone
// time when zoneDates, else as it is).
double ZoneMidnightUt(double jd, int zone) { return std::floor(jd - 0.5) + 0.5 - zone / 24.0; }

}  // namespace

bool IsSkyReport(const CommandLineOptions& options) {
  if (!options.report) return false;
  const ReportKind kind = *options.report;
  return kind == ReportKind::kAltAz || kind == ReportKind::kTonight ||
         (kind == ReportKind::kRiseSet && options.exact) || (kind == ReportKind::kApparent && options.topocentric);
}

int RunSkyReport(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& given,
                 std::string& out, std::string& errors) {
  shell::InitialValues values = given;
  if (options.height) values.height = *options.height;
  values.longitude = ephemeris::ReduceLongitude(values.longitude);
  const ephemeris::GeodeticPlace place{values.latitude, values.longitude, values.height};
  const ReportKind kind = *options.report;
  SkyObjects objects(session);
  const double tdtMinusUt = objects.ephemeris.Year().deltaT / ephemeris::secondsPerDay;
  const int lines = values.lineCount;
  if (lines < 1) {
    Say(errors, "the number of lines must be at least 1");
    return kExitUsage;
  }

  Target target;
  if (kind != ReportKind::kTonight && !FindTarget(options, session, target, errors)) return kExitUsage;
  std::vector<std::string> text;
  std::string csv;
  bool endedEarly = false;

  if (kind == ReportKind::kAltAz) {
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    const std::vector<reports::AltAzRow> rows =
        reports::ComputeAltAz(sky, objects.ephemeris, values.startDate, values.interval, lines);
    endedEarly = static_cast<int>(rows.size()) < lines;
    const bool zoned = options.timeZone.has_value();
    text = AltAzText(target, values, zoned, rows);
    csv = AltAzCsv(target, values.timeZone, zoned, rows);
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
  } else if (kind == ReportKind::kRiseSet) {
    if (options.twilight && target.code != ephemeris::kSun) {
      Say(errors, "--twilight: the twilight table is given for the SUN only");
      return kExitUsage;
    }
    const events::ObserverSky sky(objects.places, objects.ephemeris, place, target.code);
    if (options.format == OutputFormat::kSvg) {
      std::string svg;
      if (!ExactDaylightChart(sky, objects.ephemeris, ZoneMidnightUt(values.startDate, values.timeZone), lines,
                              ChartPlace{values.latitude, values.longitude, values.timeZone}, svg)) {
        Say(errors, "the days are outside the span of the ephemeris");
        return kExitUsage;
      }
      out = svg;
      return kExitDone;
    }
    events::ExactRiseSetRequest request;
    request.firstDayUt = ZoneMidnightUt(values.startDate, values.timeZone);
    request.days = lines;
    request.upperLimb = HasDisc(target.code);
    request.twilight = options.twilight;
    request.refraction = &reports::Refraction;
    const std::vector<events::ExactRiseSetDay> rows = events::ComputeExactRiseSet(sky, objects.ephemeris, request);
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
    endedEarly = static_cast<int>(rows.size()) < lines;
    text = ExactText(target, values, options.twilight, rows, tdtMinusUt);
    csv = ExactCsv(options.twilight, values.timeZone, rows, tdtMinusUt);
  } else if (kind == ReportKind::kTonight) {
    const double noonUt = ZoneMidnightUt(values.startDate, values.timeZone) + 0.5;
    const reports::TonightTable table =
        reports::ComputeTonight(objects.places, objects.ephemeris, objects.precessionNutation, place, noonUt);
    if (!table.complete) {
      Say(errors, "the night is outside the span of the ephemeris");
      return kExitUsage;
    }
    text = TonightText(values, table);
    csv = TonightCsv(table, values.timeZone);
  } else {
    const std::vector<reports::TopocentricRow> rows = reports::ComputeTopocentricPlaces(
        objects.places, objects.ephemeris, target.code, place, values.startDate, values.interval, lines);
    if (rows.empty()) {
      Say(errors, "the start date is outside the span of the ephemeris");
      return kExitUsage;
    }
    endedEarly = static_cast<int>(rows.size()) < lines;
    text = TopocentricRecords(target, values, rows);
    csv = TopocentricCsv(target, rows);
  }

  if (!AppendOutput(options, text, errors)) return kExitUsage;
  out = options.format == OutputFormat::kCsv ? csv : Render(text, options.format);
  if (endedEarly) {
    Say(errors, "the table ends at the edge of the ephemeris span");
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
