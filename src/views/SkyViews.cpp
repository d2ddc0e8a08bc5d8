#include "views/SkyViews.h"

#include <cmath>
#include <cstdlib>

#include "shell/AngleFormatting.h"
#include "views/CsvTable.h"
#include "views/ZoneHeading.h"

namespace deskeph::cli::sky {

bool HasDisc(std::int16_t code) { return code == ephemeris::kSun || code == ephemeris::kMoon; }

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

std::string PlaceLine(const shell::InitialValues& values) {
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  std::string line = " Longitude " + longitudeText + "   Latitude " + latitudeText +
                     Printf("   Height %6.0f m", values.height);
  line += "   " + ZoneHeading(values.timeZone);
  return line;
}

std::string Centred(const std::string& text) {
  const std::size_t pad = text.size() < 79 ? (79 - text.size()) / 2 : 0;
  return std::string(pad, ' ') + text;
}

}  // namespace deskeph::cli::sky
