// Tonight as one screen of text and as csv, one row per item.
#include "views/SkyViews.h"

#include <cctype>
#include <cmath>

#include "shell/AngleFormatting.h"
#include "views/CsvTable.h"
#include "views/ZoneHeading.h"

namespace deskeph::cli::sky {

using reports::TonightEvent;

namespace {

// Indexed by the numeric value of TonightEvent in TonightCsv, so the order has to match the
// enumeration; an event inserted there without a name here would shift the names after it.
constexpr const char* kTonightEventNames[] = {
    "sunset", "civil-dusk", "nautical-dusk", "astronomical-dusk", "astronomical-dawn", "nautical-dawn", "civil-dawn",
    "sunrise", "rise", "transit", "set", "at-nautical-dusk", "visible-from", "visible-to", "magnitude",
    "illuminated-fraction", "up-all-night", "down-all-night"};

// Indexed by body code: 0 is the Sun, 3 the Earth and 10 the Moon.
constexpr const char* kBodyNames[] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter",
                                      "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};

// Returns the first match, and passes over rows whose time is NaN, so callers may use jdUt of a
// found row without testing it. The pointer refers into table.rows and is valid only while that
// vector is unchanged.
const reports::TonightRow* FindRow(const reports::TonightTable& table, std::int16_t body, TonightEvent event) {
  for (const reports::TonightRow& row : table.rows) {
    if (row.body == body && row.event == event && !std::isnan(row.jdUt)) return &row;
  }
  return nullptr;
}

std::string ClockTime(const reports::TonightRow* row, int zone) {
  if (row == nullptr) return "--:--";
  // Rounded before the hour and minute are taken apart, so 19:59:40 shows as 20:00. The dashes
  // returned for an absent row have the same five characters, which keeps the columns aligned.
  const shell::DateAndClock clock = shell::RoundedDateAndClock(row->jdUt + zone / 24.0, 60000);
  return Printf("%02d:%02d", static_cast<int>(clock.hour), static_cast<int>(clock.minute));
}

// "up all night" or "never rises" for a body that neither rises nor sets from noon to noon;
// empty for one that does.
std::string StaysOnOneSide(const reports::TonightTable& table, std::int16_t body) {
  if (FindRow(table, body, TonightEvent::kUpAllNight) != nullptr) return "up all night";
  if (FindRow(table, body, TonightEvent::kDownAllNight) != nullptr) return "never rises";
  return {};
}

}  // namespace

std::vector<std::string> TonightText(const shell::InitialValues& values, const reports::TonightTable& table) {
  const int zone = values.timeZone;
  const shell::CalendarDate first = ZoneDate(table.noonUt, zone);
  // The night runs from one noon to the next, so the second date is taken a day later through the
  // calendar: a night that begins on Jan 31 ends on Feb 1.
  const shell::CalendarDate next = ZoneDate(table.noonUt + 1.0, zone);
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  std::vector<std::string> lines;
  lines.push_back(Centred(Printf("Tonight, %d %.3s %d to %.3s %d", first.year, first.monthName.data(), first.day,
                                 next.monthName.data(), next.day)));
  lines.push_back(" Longitude " + longitudeText + "   Latitude " + latitudeText + Printf("   Height %6.0f m", values.height) +
                  "   " + ZoneHeading(zone));
  lines.push_back("");
  // Looks up and formats in one step, giving dashes where the event does not occur. Body codes 0
  // and 10 in the calls below are the Sun and the Moon.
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
  // Missing events do not tell which side the Sun is on; its extreme altitudes do. If even the
  // highest is below the altitude of rise and set, it stayed down.
  const bool downAllDay = !sets && !rises && table.highestSun < events::kRiseSetAltitude;
  if (upAllNight) lines.push_back(" The Sun does not set tonight: no darkness tonight.");
  if (downAllDay) lines.push_back(" The Sun does not rise from noon to noon.");
  // Names the nearest twilight limit the Sun did not reach: a lowest altitude of -3 gives -6, -10
  // gives -12 and -15 gives -18. The last case alone adds the remark on astronomical night. A Sun
  // that stays up has had its own line already.
  if (!upAllNight && table.lowestSun > -18.0) {
    const double level = table.lowestSun > -6.0 ? -6.0 : table.lowestSun > -12.0 ? -12.0 : -18.0;
    lines.push_back(Printf(" No darkness tonight: the Sun's centre stays above %.0f", level) + kDegree +
                    (level == -18.0 ? " (no astronomical night)." : "."));
  }
  const reports::TonightRow* fraction = FindRow(table, ephemeris::kMoon, TonightEvent::kIlluminatedFraction);
  // The Moon's rise and set in the order they happen through the night, or the side of the
  // horizon it stays on.
  std::string moonEvents = "rises " + at(10, TonightEvent::kRise) + "   sets " + at(10, TonightEvent::kSet);
  const reports::TonightRow* moonRise = FindRow(table, ephemeris::kMoon, TonightEvent::kRise);
  const reports::TonightRow* moonSet = FindRow(table, ephemeris::kMoon, TonightEvent::kSet);
  // Compares the instants and not the clock texts, because the night crosses midnight: a set at
  // 23:00 comes before a rise at 05:00. With either event missing, the order stays rise first.
  if (moonRise != nullptr && moonSet != nullptr && moonSet->jdUt < moonRise->jdUt) {
    moonEvents = "sets " + at(10, TonightEvent::kSet) + "   rises " + at(10, TonightEvent::kRise);
  }
  // Comes last so that it replaces the times, which would be dashes for a Moon that neither rises
  // nor sets.
  if (const std::string side = StaysOnOneSide(table, ephemeris::kMoon); !side.empty()) moonEvents = side;
  lines.push_back(" Moon     " + moonEvents +
                  Printf("   illuminated %3.0f%% at midnight", fraction != nullptr ? fraction->value * 100.0 : 0.0));
  lines.push_back("");
  // The std::string is needed: adding a char to a plain literal would move the pointer instead of
  // appending the degree sign.
  lines.push_back(std::string(" Planet    Rise Transit   Set  nautical dusk  Mag   Seen above 5") + kDegree +
                  ", Sun below -6" + kDegree);
  lines.push_back(std::string("                                  Alt     Azm"));
  // The codes leave out 3, the Earth, and 9, Pluto.
  for (std::int16_t body : {1, 2, 4, 5, 6, 7, 8}) {
    const auto b = static_cast<std::int16_t>(body);
    std::string line = Printf(" %-8s %s  %s  %s", kBodyNames[b], at(b, TonightEvent::kRise).c_str(),
                              at(b, TonightEvent::kTransit).c_str(), at(b, TonightEvent::kSet).c_str());
    // In place of the three times: the side of the horizon the planet stays on.
    if (const std::string side = StaysOnOneSide(table, b); !side.empty()) line = Printf(" %-8s %-17s", kBodyNames[b], side.c_str());
    const reports::TonightRow* dusk = FindRow(table, b, TonightEvent::kAtNauticalDusk);
    line += dusk != nullptr ? Printf(" %6.1f  %6.1f", dusk->altitude, dusk->azimuth) : std::string("      --      --");
    const reports::TonightRow* magnitude = FindRow(table, b, TonightEvent::kMagnitude);
    line += Printf(" %5.1f   ", magnitude != nullptr ? magnitude->value : 0.0);
    // One stretch of visibility on the planet's line, each further one on a line of its own under
    // it, so that no line passes 80 columns.
    const std::size_t seenColumn = line.size();
    // Tells the first stretch, which continues the planet's line, from later ones, which first
    // close the current line with a comma.
    bool seen = false;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const reports::TonightRow& row = table.rows[i];
      // A planet can have several stretches, so the rows are walked directly, as FindRow would
      // give the first one alone. The end of a stretch is taken from the very next row, so the
      // table must hold each start immediately followed by its end. A start in the last row is
      // passed over.
      if (row.body != b || row.event != TonightEvent::kVisibleFrom || i + 1 >= table.rows.size()) continue;
      const reports::TonightRow& to = table.rows[i + 1];
      // The duration comes from the value of the starting row and is not computed from the two
      // times: "18:05-21:35 3.5 h".
      const std::string stretch = ClockTime(&row, zone) + "-" + ClockTime(&to, zone) + Printf(" %.1f h", row.value);
      if (seen) {
        lines.push_back(line + ",");
        // Blanks up to the column where the first stretch began, so the stretches stand under one
        // another.
        line = std::string(seenColumn, ' ');
      }
      line += stretch;
      seen = true;
    }
    if (!seen) line += "not seen";
    lines.push_back(line);
  }
  return lines;
}

// Writes the rows in the table's order, with CRLF line ends. Body and event codes index the name
// arrays directly, so they have to lie within them.
std::string TonightCsv(const reports::TonightTable& table, int zone) {
  std::string out = "object,event,date_time,altitude_deg,azimuth_deg,value\r\n";
  for (const reports::TonightRow& row : table.rows) {
    if (std::isnan(row.jdUt)) continue;
    std::string name = kBodyNames[row.body];
    // The cast to unsigned char is required, as tolower is undefined for negative values other
    // than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Magnitude and illuminated fraction have no direction in the sky. Their altitude and azimuth
    // fields stay empty but keep their commas, so each row has six fields.
    const bool valueOnly = row.event == TonightEvent::kMagnitude || row.event == TonightEvent::kIlluminatedFraction;
    out += name + "," + kTonightEventNames[static_cast<int>(row.event)] + "," + ZoneIso(row.jdUt, zone) + "," +
           (valueOnly ? std::string() : CsvNumber(row.altitude)) + "," +
           (valueOnly ? std::string() : CsvNumber(row.azimuth)) + "," + CsvNumber(row.value) + "\r\n";
  }
  return out;
}

}  // namespace deskeph::cli::sky
