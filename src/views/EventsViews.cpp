/*
 * Formats rows of phenomena as screen text, csv or an iCalendar file, in the order the rows come.
 * Each of the three writers walks the rows once and turns a row's TDT date into UT through UtOf,
 * with the one deltaT of the heading. Text and calendar share the sentence from EventWords, while
 * csv and calendar share the short name and the object. Sentences are built in code page 437 and
 * converted only when they are written out, so a new sentence must use byte 0xF8 for its degree
 * sign.
 */
#include "views/EventsViews.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "catalog/ZodiacStars.h"
#include "shell/DateConversion.h"
#include "views/CsvTable.h"
#include "views/EclipseViews.h"
#include "views/IcsCalendar.h"
#include "views/ZoneHeading.h"

namespace deskeph::cli {

namespace {

using events::EventGroup;
using events::EventKind;
using events::EventValue;
using events::PhenomenonRow;

// The available flag does not hide a group from EventGroupNamed, which still finds it and hands
// the flag to the caller. It only keeps the name out of EventGroupNames.
struct GroupRow {
  std::string_view name;
  EventGroup group;
  bool available;
};

// The row order is the order in which the names appear in messages. Every row is marked available
// at present, so the lookup and the list cover the same names.
constexpr std::array<GroupRow, 9> kGroups = {{
    {"phases", EventGroup::kPhases, true},
    {"seasons", EventGroup::kSeasons, true},
    {"apsides", EventGroup::kApsides, true},
    {"planets", EventGroup::kPlanets, true},
    {"moon", EventGroup::kMoon, true},
    {"eclipses", EventGroup::kEclipses, true},
    {"stars", EventGroup::kStars, true},
    {"occultations", EventGroup::kOccultations, true},
    {"transits", EventGroup::kTransits, true},
}};

// The name goes into csv and calendar UIDs, so changing it changes the identity of events already
// exported. The words are only for people.
struct KindRow {
  EventKind kind;
  std::string_view name;
  std::string_view words;  // after the object's name where the words name it
};

// RowOf indexes this table by the enumerator's value, so each row must stand at the position of
// its kind, and a new kind needs its row in the same place and a larger count. Empty words mark
// kinds whose sentence EventWords puts together from two names. Perihelion and aphelion each serve
// two kinds, so in csv only the object column can tell those apart.
constexpr std::array<KindRow, 34> kKinds = {{
    {EventKind::kNewMoon, "new-moon", "New Moon"},
    {EventKind::kFirstQuarter, "first-quarter", "First Quarter"},
    {EventKind::kFullMoon, "full-moon", "Full Moon"},
    {EventKind::kLastQuarter, "last-quarter", "Last Quarter"},
    {EventKind::kMarchEquinox, "march-equinox", "March equinox"},
    {EventKind::kJuneSolstice, "june-solstice", "June solstice"},
    {EventKind::kSeptemberEquinox, "september-equinox", "September equinox"},
    {EventKind::kDecemberSolstice, "december-solstice", "December solstice"},
    {EventKind::kPerihelion, "perihelion", "at perihelion"},
    {EventKind::kAphelion, "aphelion", "at aphelion"},
    {EventKind::kPerigee, "perigee", "at perigee"},
    {EventKind::kApogee, "apogee", "at apogee"},
    {EventKind::kConjunction, "conjunction", "in conjunction with the Sun"},
    {EventKind::kInferiorConjunction, "inferior-conjunction", "at inferior conjunction"},
    {EventKind::kSuperiorConjunction, "superior-conjunction", "at superior conjunction"},
    {EventKind::kOpposition, "opposition", "at opposition"},
    {EventKind::kGreatestElongationEast, "greatest-elongation-east", "greatest elongation east"},
    {EventKind::kGreatestElongationWest, "greatest-elongation-west", "greatest elongation west"},
    {EventKind::kStationRetrograde, "station-retrograde", "stationary, turning retrograde"},
    {EventKind::kStationDirect, "station-direct", "stationary, turning direct"},
    {EventKind::kMoonConjunction, "moon-conjunction", ""},
    {EventKind::kPlanetConjunction, "planet-conjunction", ""},
    {EventKind::kSolarEclipse, "solar-eclipse", "eclipse of the Sun"},
    {EventKind::kLunarEclipse, "lunar-eclipse", "eclipse of the Moon"},
    {EventKind::kMoonAscendingNode, "moon-ascending-node", "at ascending node"},
    {EventKind::kMoonDescendingNode, "moon-descending-node", "at descending node"},
    {EventKind::kMoonNorthDeclination, "moon-north-declination", "farthest north"},
    {EventKind::kMoonSouthDeclination, "moon-south-declination", "farthest south"},
    {EventKind::kGreatestBrilliancy, "greatest-brilliancy", "at greatest brilliancy"},
    {EventKind::kPlanetPerihelion, "perihelion", "at perihelion"},
    {EventKind::kPlanetAphelion, "aphelion", "at aphelion"},
    {EventKind::kStarConjunction, "star-conjunction", ""},
    {EventKind::kOccultation, "occultation", "Occultation of"},
    {EventKind::kTransit, "transit", "Transit of"},
}};

// The index is the body number of a row, from 0 for the Sun to 10 for the Moon. BodyName repeats
// the count 11 as its bound, so the two must change together.
constexpr std::array<std::string_view, 11> kBodyNames = {"Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
                                                         "Saturn", "Uranus",  "Neptune", "Pluto", "Moon"};

// There is no search and no check against the row's own kind field: the value must be one of the
// 34 positions.
const KindRow& RowOf(EventKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// A number outside 0 to 10 gives a question mark instead of reading past the table, so the row is
// still written.
std::string BodyName(std::int16_t body) {
  return body >= 0 && body < 11 ? std::string(kBodyNames[static_cast<std::size_t>(body)]) : std::string("?");
}

// Changes ASCII letters only and does not depend on the locale. Bytes of code page 437 pass
// through as they are.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Rounds as printf does: 1.0567 with 3 decimals gives 1.057. Output is cut at 63 characters, far
// more than the values here need.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "2.1\xF8 N of Jupiter": the degrees of a latitude difference to a tenth, N or S.
std::string NorthOrSouth(double difference) {
  // The sign is dropped here and told by the letter alone: -2.13 becomes 2.1 degrees S. Zero
  // counts as N.
  const std::string degrees = Fixed(std::fabs(difference), 1);
  // A difference that rounds to 0.0 still names the side it is on.
  return degrees + "\xF8 " + (difference >= 0.0 ? "N" : "S");
}


// An overload beside the CalendarText of EclipseViews.h, which escapes a string; the argument type
// picks between them. It prints no seconds and does not round, so callers pass a date already
// rounded. The month name is copied to a std::string because %s needs a terminated string.
std::string CalendarText(const shell::DateAndClock& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04lld %s %02lld %02lld:%02lld", static_cast<long long>(t.year),
                std::string(t.monthName).c_str(),
                static_cast<long long>(t.day), static_cast<long long>(t.hour), static_cast<long long>(t.minute));
  return text;
}

// The row's date is in days and deltaT in seconds, hence the division: 69.12 s takes 0.0008 day
// off.
double UtOf(const PhenomenonRow& row, const EventsHeading& heading) { return row.jd - heading.deltaT / 86400.0; }

}  // namespace

// The match is exact, including case. When it returns false, group and available keep what the
// caller put in them, so they may be read only after true.
bool EventGroupNamed(std::string_view name, EventGroup& group, bool& available) {
  for (const GroupRow& row : kGroups) {
    if (row.name == name) {
      group = row.group;
      available = row.available;
      return true;
    }
  }
  return false;
}

std::string EventGroupNames() {
  std::string names;
  for (const GroupRow& row : kGroups) {
    if (row.available) names += (names.empty() ? "" : ", ") + std::string(row.name);
  }
  return names;
}

// The view points into the constant table, so it stays valid for the whole run.
std::string_view EventName(EventKind kind) { return RowOf(kind).name; }

// The star of a star-conjunction, by its index in the zodiac stars (catalog/ZodiacStars.h); words gives its name in words
// ("Aldebaran"), else the built-in list's ("ALDEBARA").
std::string StarName(std::int16_t star, bool words) {
  const auto stars = catalog::ZodiacStars();
  // An index outside the list gives the same question mark as an unknown body.
  if (star < 0 || static_cast<std::size_t>(star) >= stars.size()) return "?";
  const events::ZodiacStar& s = stars[static_cast<std::size_t>(star)];
  return std::string(words ? s.name : s.catalogName);
}

// Builds the upper-case object, such as MARS or VENUS/JUPITER. A named occultation returns its
// name unchanged; one without a name falls through to the body number.
std::string EventObject(const PhenomenonRow& row) {
  if (row.kind == EventKind::kOccultation && !row.name.empty()) return row.name;
  std::string object = Upper(BodyName(row.body));
  // This must come before the general pair below, because otherBody is a star index here: star 3
  // would otherwise be written as EARTH.
  if (row.kind == EventKind::kStarConjunction) return object + "/" + StarName(row.otherBody, false);
  // A negative otherBody means the row has no second body.
  if (row.otherBody >= 0) object += "/" + Upper(BodyName(row.otherBody));
  return object;
}

// Works in two stages. The first switch returns for kinds whose sentence has a shape of its own;
// the others leave it and get the common form, body, words and then a value whose unit depends on
// ValueOf.
std::string EventWords(const PhenomenonRow& row) {
  const KindRow& kind = RowOf(row.kind);
  switch (row.kind) {
    case EventKind::kNewMoon:
    case EventKind::kFirstQuarter:
    case EventKind::kFullMoon:
    case EventKind::kLastQuarter:
    case EventKind::kMarchEquinox:
    case EventKind::kJuneSolstice:
    case EventKind::kSeptemberEquinox:
    case EventKind::kDecemberSolstice: return std::string(kind.words);
    // The Moon is the subject and row.body the planet it passes: body 5 with value 2.13 reads Moon
    // 2.1 degrees N of Jupiter. In the planet and star conjunctions below, row.body is the subject
    // instead.
    case EventKind::kMoonConjunction: return "Moon " + NorthOrSouth(row.value) + " of " + BodyName(row.body);
    case EventKind::kPlanetConjunction:
      return BodyName(row.body) + " " + NorthOrSouth(row.value) + " of " + BodyName(row.otherBody);
    case EventKind::kStarConjunction:
      return BodyName(row.body) + " " + NorthOrSouth(row.value) + " of " + StarName(row.otherBody, true);
    case EventKind::kConjunction:
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
      return BodyName(row.body) + " " + std::string(kind.words) + ", " + NorthOrSouth(row.value) + " of the Sun";
    case EventKind::kSolarEclipse:
    case EventKind::kLunarEclipse: {
      // "Total eclipse of the Sun, magnitude 1.057", "Partial eclipse of the Moon, umbral
      // magnitude 0.085": the words say which magnitude the value is.
      std::string type(EclipseTypeName(row.eclipseType));
      // Relies on EclipseTypeName giving a non-empty name that starts with a lower-case ASCII
      // letter.
      type[0] = static_cast<char>(type[0] - 'a' + 'A');
      const char* which = row.kind == EventKind::kSolarEclipse           ? ""
                          : row.eclipseType == events::EclipseType::kPenumbral ? "penumbral "
                                                                               : "umbral ";
      return type + " " + std::string(kind.words) + ", " + which + "magnitude " + Fixed(row.value, 3);
    }
    case EventKind::kOccultation: {
      // "Occultation of Regulus, total, least distance 0.412": the name as a word.
      std::string name = row.name.empty() ? BodyName(row.body) : row.name;
      // Starts at 1 and skips letters after a space, so each word keeps its capital: BETA SCORPII
      // becomes Beta Scorpii.
      for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] != ' ') name[i] = static_cast<char>(name[i] - 'A' + 'a');
      }
      return std::string(kind.words) + " " + name + ", " + (row.total ? "total" : "partial") +
             ", least distance " + Fixed(row.value, 3);
    }
    case EventKind::kTransit:
      return std::string(kind.words) + " " + BodyName(row.body) + ", least separation " + Fixed(row.value, 1) + "\"";
    default: break;
  }
  std::string words = BodyName(row.body) + " " + std::string(kind.words);
  // The value kind sets both the unit and the decimals, so an opposition of 0.6214 AU prints as
  // 0.621400 AU.
  switch (events::ValueOf(row.kind)) {
    case EventValue::kDistanceAu: return words + ", " + Fixed(row.value, 6) + " AU";
    case EventValue::kDistanceKm: return words + ", " + Fixed(row.value, 0) + " km";
    case EventValue::kElongation: return words + " " + Fixed(row.value, 1) + "\xF8";
    case EventValue::kLongitude: return words + ", longitude " + Fixed(row.value, 1) + "\xF8";
    // The sign is written apart from the digits so that northern values get a plus: 28.53 gives
    // +28.5 and -28.53 gives -28.5.
    case EventValue::kDeclination: return words + ", declination " + (row.value >= 0.0 ? "+" : "-") +
                                          Fixed(std::fabs(row.value), 1) + "\xF8";
    case EventValue::kVisualMagnitude: return words + ", magnitude " + Fixed(row.value, 1);
    default: return words;
  }
}

std::string EventsText(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading,
                       platform::ScreenCharset charset) {
  // Rounded first because CalendarText simply leaves the seconds out. The window is given in UT
  // even when the rows below are in zone time.
  const shell::DateAndClock from = shell::RoundedDateAndClock(heading.startUt, 60000);
  const shell::DateAndClock to = shell::RoundedDateAndClock(heading.endUt, 60000);
  std::string text = "Phenomena of " + std::to_string(heading.year) + ", geocentric, apparent\n";
  text += "From " + CalendarText(from) + " to " + CalendarText(to) + " UT\n\n";
  text += "Date        " + ZoneHeading(heading.zone) + "\n";
  for (const PhenomenonRow& row : rows) {
    // The zone is added before the date is split, so the day can change too: 23:30 UT in zone 2 is
    // listed at 01:30 on the next day.
    const std::string line =
        CalendarText(shell::RoundedDateAndClock(UtOf(row, heading) + heading.zone / 24.0, 60000)) + "  " + EventWords(row);
    // The row is still in code page 437 here, and the charset decides how its degree sign reaches
    // the screen.
    platform::AppendCp437ForScreen(text, line, charset);
    text += '\n';
  }
  return text;
}

// Gives each instant twice, as the TDT Julian date and as UT to the second. The value column is a
// bare number whose unit follows from the event. The zone is not used, and without rows only the
// header comes out.
std::string EventsCsv(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading) {
  std::string text = "julian_date_tdt,date_time_ut,event,object,value\r\n";
  for (const PhenomenonRow& row : rows) {
    text += CsvNumber(row.jd) + "," + UtcSecond(UtOf(row, heading)) + "," + std::string(EventName(row.kind)) + "," +
            CsvField(EventObject(row)) + "," + CsvNumber(row.value) + "\r\n";
  }
  return text;
}

std::string EventsIcs(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading) {
  IcsCalendar calendar;
  for (const PhenomenonRow& row : rows) {
    const std::string stamp = CalendarTime(UtOf(row, heading));
    // The same event has the same name, object and UT day in every run, whatever the window.
    const std::string day = stamp.substr(0, stamp.find('T'));
    std::string object = EventObject(row);
    // A pair such as VENUS/JUPITER enters the UID as VENUS-JUPITER.
    for (char& c : object) c = c == '/' ? '-' : c;
    calendar.Line("BEGIN:VEVENT");
    calendar.Line("UID:" + day + "-" + std::string(EventName(row.kind)) + "-" + object + "@deskeph");
    // The stamp is the event's own instant, so that the same command writes the same file.
    calendar.Line("DTSTAMP:" + stamp);
    // With no DTEND, a calendar takes the event as an instant that ends when it starts.
    calendar.Line("DTSTART:" + stamp);
    // Converted to UTF-8 because iCalendar text is UTF-8. It goes through Text, not Line, since
    // the sentences contain commas that must be escaped.
    calendar.Text("SUMMARY", platform::Cp437ToUtf8(EventWords(row)));
    calendar.Line("END:VEVENT");
  }
  return calendar.Finish();
}

}  // namespace deskeph::cli
