/*
 * Produces the report of a year's events. RunEventsReport fixes a window in UT, moves it to TDT by
 * the year's delta T, has FindPhenomena fill the rows, and gives them to one of three writers:
 * text, CSV or calendar. The rows keep their instants in TDT, so each writer goes back through
 * UtOf and then ClockOf, which alone rounds and splits a date. EventWords and EventObject turn a
 * row into wording and identifiers; their degree signs are code page 437 bytes, which a writer
 * must convert before output.
 */
#include "cli/EventsReport.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "cli/AnsweringConsole.h"
#include "cli/CommandLineRun.h"
#include "cli/CsvTable.h"
#include "cli/EclipseViews.h"
#include "cli/OccultationReport.h"
#include "ephemeris/DayNumber.h"
#include "events/EclipticPlace.h"
#include "events/ZodiacStars.h"
#include "reports/PhysicalEphemeris.h"
#include "reports/Session.h"
#include "shell/DateConversion.h"

#ifndef DESKEPH_VERSION
// Must be a string literal, because the PRODID line joins it to its neighbours by literal
// concatenation.
#define DESKEPH_VERSION "0.0.0"
#endif

namespace deskeph::cli {

namespace {

using events::EventGroup;
using events::EventKind;
using events::EventValue;
using events::PhenomenonRow;

// An unavailable group is left out of EventGroupNames, but EventGroupNamed still finds it and
// reports the flag, so a caller can tell an unavailable name from an unknown one.
struct GroupRow {
  std::string_view name;
  EventGroup group;
  bool available;
};

// EventGroupNames lists the names in this order. The size must match the rows: a spare element
// would have an empty name, which an empty request would then match.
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

// One kind of event: name is the identifier written to the CSV and the calendar UID, words the
// phrase used by EventWords.
struct KindRow {
  EventKind kind;
  std::string_view name;
  std::string_view words;  // after the object's name where the words name it
};

// RowOf indexes this table by the enumerator's number and does not compare kind, so the rows must
// stand in the order of EventKind. The words are empty where EventWords builds the whole sentence
// from two bodies. The names perihelion and aphelion each serve two kinds, so a name does not
// identify a kind by itself.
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

// Indexed by body number, from 0 for the Sun to 10 for the Moon; BodyName repeats the length 11 as
// its bound.
constexpr std::array<std::string_view, 11> kBodyNames = {"Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
                                                         "Saturn", "Uranus",  "Neptune", "Pluto", "Moon"};

// The index is not checked, so kind must be an enumerator that has a row in kKinds.
const KindRow& RowOf(EventKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// A number outside 0 to 10 gives "?" instead of reading past the table.
std::string BodyName(std::int16_t body) {
  return body >= 0 && body < 11 ? std::string(kBodyNames[static_cast<std::size_t>(body)]) : std::string("?");
}

// Changes ASCII letters only, so the result does not depend on the locale and bytes above 127 stay
// as they are.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Rounds to the given decimals and keeps the sign even of a value that rounds to zero: -0.04 to
// one decimal is "-0.0". Callers that show direction by a letter or their own sign therefore pass
// the absolute value.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "2.1\xF8 N of Jupiter": the degrees of a latitude difference to a tenth, N or S.
std::string NorthOrSouth(double difference) {
  // The side is told by the letter, so the number goes in without its sign: -2.13 becomes 2.1 and
  // S. The byte F8 is the degree sign of code page 437.
  const std::string degrees = Fixed(std::fabs(difference), 1);
  // A difference that rounds to 0.0 still names the side it is on.
  return degrees + "\xF8 " + (difference >= 0.0 ? "N" : "S");
}

// The calendar and clock of a Julian date rounded to whole units of the given seconds.
struct ClockTime {
  std::int64_t year, month, day, hour, minute, second;
};

// Rounds once, in whole units, before splitting into fields, so that no minute or second can come
// out as 60. The unit must divide 86400 evenly; the callers use 60 and 1. For 2451545.0 and a unit
// of 60, the day is 2451545, the fraction 0.5 is 720 of 1440 units, and the time is 12:00.
ClockTime ClockOf(double julianDate, int unitSeconds) {
  // Julian dates change at noon; half a day more makes the whole part change at midnight, as the
  // calendar day does.
  const double shifted = julianDate + 0.5;
  auto day = static_cast<std::int64_t>(std::floor(shifted));
  const std::int64_t perDay = 86400 / unitSeconds;
  std::int64_t units = std::llround((shifted - static_cast<double>(day)) * static_cast<double>(perDay));
  // Rounding can reach the full day: 23:59:40 in minutes is 1439.67 units, which rounds to 1440.
  // It becomes 00:00 of the next day, so the date has to move before the calendar is worked out.
  if (units >= perDay) {
    units -= perDay;
    ++day;
  }
  const std::int64_t seconds = units * unitSeconds;
  const shell::CalendarDay date = shell::CalendarOfDayNumber(day);
  return {date.year, date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60};
}

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The sign is written separately from the absolute value, so -5 gives "UT-5" and 3 gives "UT+3";
// zero has no number.
std::string ZoneName(int zone) {
  if (zone == 0) return "UT";
  return "UT" + std::string(zone > 0 ? "+" : "-") + std::to_string(std::abs(zone));
}

std::string CalendarText(const ClockTime& t) {
  char text[64];
  // Adding 11 modulo 12 takes month 1 to index 0 and month 12 to index 11, and keeps a month of 0
  // from giving a negative index.
  std::snprintf(text, sizeof text, "%04lld %s %02lld %02lld:%02lld", static_cast<long long>(t.year),
                std::string(kMonths[static_cast<std::size_t>((t.month + 11) % 12)]).c_str(),
                static_cast<long long>(t.day), static_cast<long long>(t.hour), static_cast<long long>(t.minute));
  return text;
}

// Takes the TDT instant of a row back to UT. The delta T is the same one RunEventsReport added to
// the window, so rows and window limits stay on one scale.
double UtOf(const PhenomenonRow& row, const EventsHeading& heading) { return row.jd - heading.deltaT / 86400.0; }

// Text of RFC 5545: backslash, semicolon and comma escaped.
std::string IcsText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // The summaries do hold commas, as in "Venus at inferior conjunction, 1.2 ...", and an
    // unescaped one would be read as a separator of values.
    if (c == '\\' || c == ';' || c == ',') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The closing Z declares the time to be UTC, so t must come from UT without the zone added.
std::string IcsStamp(const ClockTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lldT%02lld%02lld%02lldZ", static_cast<long long>(t.year),
                static_cast<long long>(t.month), static_cast<long long>(t.day), static_cast<long long>(t.hour),
                static_cast<long long>(t.minute), static_cast<long long>(t.second));
  return text;
}

// Appends, so earlier messages in errors are kept.
void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

}  // namespace

// The comparison is exact, case included. When no row matches, group and available keep the values
// the caller gave them.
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

// The star of a star-conjunction, by its index in ZodiacStars(); words gives its name in words
// ("Aldebaran"), else the built-in list's ("ALDEBARA").
std::string StarName(std::int16_t star, bool words) {
  const auto stars = events::ZodiacStars();
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (star < 0 || static_cast<std::size_t>(star) >= stars.size()) return "?";
  const events::ZodiacStar& s = stars[static_cast<std::size_t>(star)];
  return std::string(words ? s.name : s.catalogName);
}

// Gives the identifier for the CSV column and the UID, such as "VENUS/JUPITER" for two bodies. An
// occultation that carries a name returns it unchanged; without one it falls back to the body
// number.
std::string EventObject(const PhenomenonRow& row) {
  if (row.kind == EventKind::kOccultation && !row.name.empty()) return row.name;
  std::string object = Upper(BodyName(row.body));
  // Here otherBody is an index into the star list, so this must come before the general case: star
  // 0 would otherwise be written as the Sun.
  if (row.kind == EventKind::kStarConjunction) return object + "/" + StarName(row.otherBody, false);
  // A negative otherBody means that the event has no second object.
  if (row.otherBody >= 0) object += "/" + Upper(BodyName(row.otherBody));
  return object;
}

// Kinds whose sentence has its own shape return from the first switch. The others leave it by the
// default and get body, words and value from the second part, so a new kind with a plain shape
// needs only its row in kKinds and its answer from ValueOf.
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
    // The value is the signed difference of latitude, positive when the first body is north; the
    // same holds for the other conjunctions below.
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
      // Capitalises by arithmetic, 't' to 'T', which needs a type name that is not empty and
      // starts with a lower-case letter.
      type[0] = static_cast<char>(type[0] - 'a' + 'A');
      const char* which = row.kind == EventKind::kSolarEclipse           ? ""
                          : row.eclipseType == events::EclipseType::kPenumbral ? "penumbral "
                                                                               : "umbral ";
      return type + " " + std::string(kind.words) + ", " + which + "magnitude " + Fixed(row.value, 3);
    }
    case EventKind::kOccultation: {
      // "Occultation of Regulus, total, least distance 0.412": the name as a word.
      std::string name = row.name.empty() ? BodyName(row.body) : row.name;
      // Lowers each capital that does not follow a space, starting at the second character:
      // "REGULUS" becomes "Regulus", and each word of a longer name keeps its first capital. A
      // name from BodyName passes unchanged.
      for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] != ' ') name[i] = static_cast<char>(name[i] - 'A' + 'a');
      }
      return std::string(kind.words) + " " + name + ", " + (row.total ? "total" : "partial") +
             ", least distance " + Fixed(row.value, 3);
    }
    case EventKind::kTransit:
      // The quote mark after the number is the sign for arcseconds.
      return std::string(kind.words) + " " + BodyName(row.body) + ", least separation " + Fixed(row.value, 1) + "\"";
    default: break;
  }
  std::string words = BodyName(row.body) + " " + std::string(kind.words);
  // ValueOf decides what the number means, and so its unit and decimals. A kind without a value
  // listed here ends after its words.
  switch (events::ValueOf(row.kind)) {
    case EventValue::kDistanceAu: return words + ", " + Fixed(row.value, 6) + " AU";
    case EventValue::kDistanceKm: return words + ", " + Fixed(row.value, 0) + " km";
    case EventValue::kElongation: return words + " " + Fixed(row.value, 1) + "\xF8";
    case EventValue::kLongitude: return words + ", longitude " + Fixed(row.value, 1) + "\xF8";
    // The sign is written by hand because the format gives no plus; a value that rounds to zero
    // keeps the sign of its true side.
    case EventValue::kDeclination: return words + ", declination " + (row.value >= 0.0 ? "+" : "-") +
                                          Fixed(std::fabs(row.value), 1) + "\xF8";
    case EventValue::kVisualMagnitude: return words + ", magnitude " + Fixed(row.value, 1);
    default: return words;
  }
}

std::string EventsText(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading,
                       platform::ScreenCharset charset) {
  // The limits of the window are shown in UT even when the rows below are in zone time.
  const ClockTime from = ClockOf(heading.startUt, 60);
  const ClockTime to = ClockOf(heading.endUt, 60);
  std::string text = "Phenomena of " + std::to_string(heading.year) + ", geocentric, apparent\n";
  text += "From " + CalendarText(from) + " to " + CalendarText(to) + " UT\n\n";
  text += "Date        Time " + ZoneName(heading.zone) + "\n";
  for (const PhenomenonRow& row : rows) {
    // The zone is added before the rounding, so the date changes with the hour where needed. The
    // divisor must stay 24.0: with whole numbers, 5 / 24 would be 0 and the zone would be lost.
    const std::string line =
        CalendarText(ClockOf(UtOf(row, heading) + heading.zone / 24.0, 60)) + "  " + EventWords(row);
    // Only the rows hold code page 437 bytes; the heading is plain ASCII and needs no conversion.
    platform::AppendCp437ForScreen(text, line, charset);
    text += '\n';
  }
  return text;
}

// Each row gives its instant twice: the Julian date in TDT as found, and the calendar time in UT
// to the second. They differ by delta T, and the zone of the heading is not applied.
std::string EventsCsv(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading) {
  std::string text = "julian_date_tdt,date_time_ut,event,object,value\n";
  for (const PhenomenonRow& row : rows) {
    const ClockTime t = ClockOf(UtOf(row, heading), 1);
    char when[48];
    std::snprintf(when, sizeof when, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(t.year),
                  static_cast<long long>(t.month), static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
    // The object may be a name carried by the row, so it goes through CsvField; the event names
    // come from kKinds and hold no commas.
    text += CsvNumber(row.jd) + "," + when + "," + std::string(EventName(row.kind)) + "," +
            CsvField(EventObject(row)) + "," + CsvNumber(row.value) + "\n";
  }
  return text;
}

// Ends the line with CR LF and folds it so that no piece exceeds 75 octets before its line break.
// A line of 100 ASCII characters becomes a piece of 75 and a piece of 26, the second counting its
// leading space. The text must already be UTF-8, or the search for continuation bytes would find
// wrong boundaries.
std::string IcsContentLine(std::string_view line) {
  std::string folded;
  std::size_t octets = 0;
  for (std::size_t i = 0; i < line.size();) {
    // One character: a UTF-8 lead byte and its continuation bytes.
    std::size_t length = 1;
    while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) ++length;
    // The test is made before the character is added, so a character is never split: with 74
    // octets used, a two-octet degree sign moves whole to the next piece.
    if (octets + length > 75) {
      folded += "\r\n ";
      // The space that marks a continuation counts towards its 75 octets.
      octets = 1;
    }
    folded.append(line.substr(i, length));
    octets += length;
    i += length;
  }
  return folded + "\r\n";
}

std::string EventsIcs(const std::vector<PhenomenonRow>& rows, const EventsHeading& heading) {
  std::string text = IcsContentLine("BEGIN:VCALENDAR");
  text += IcsContentLine("VERSION:2.0");
  text += IcsContentLine("PRODID:-//deskeph//deskeph " DESKEPH_VERSION " events//EN");
  text += IcsContentLine("CALSCALE:GREGORIAN");
  for (const PhenomenonRow& row : rows) {
    const ClockTime t = ClockOf(UtOf(row, heading), 1);
    const std::string stamp = IcsStamp(t);
    // The same event has the same name, object and UT day in every run, whatever the window.
    char day[16];
    // Uses the day after rounding to the second, so the UID agrees with the stamp of an event just
    // before midnight.
    std::snprintf(day, sizeof day, "%04lld%02lld%02lld", static_cast<long long>(t.year), static_cast<long long>(t.month),
                  static_cast<long long>(t.day));
    std::string object = EventObject(row);
    // Pairs such as "VENUS/JUPITER" become "VENUS-JUPITER", with the same separator as the rest of
    // the UID.
    for (char& c : object) c = c == '/' ? '-' : c;
    text += IcsContentLine("BEGIN:VEVENT");
    text += IcsContentLine("UID:" + std::string(day) + "-" + std::string(EventName(row.kind)) + "-" + object +
                           "@deskeph");
    // The stamp is the event's own instant, so that the same command writes the same file.
    text += IcsContentLine("DTSTAMP:" + stamp);
    text += IcsContentLine("DTSTART:" + stamp);
    // The order matters: conversion to UTF-8 first, then escaping, then folding. Escaping touches
    // ASCII bytes only and so cannot break a UTF-8 character, and folding must count the octets of
    // the final text, backslashes included.
    text += IcsContentLine("SUMMARY:" + IcsText(platform::Cp437ToUtf8(EventWords(row))));
    text += IcsContentLine("END:VEVENT");
  }
  text += IcsContentLine("END:VCALENDAR");
  return text;
}

// A refused request returns kExitUsage with a message and leaves out untouched. A window cut at
// the end of the tables still fills out, and returns kExitEndedEarly.
int RunEventsReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                    const ephemeris::YearEphemeris& year) {
  const double dayT = year.deltaT / 86400.0;
  // The day number belongs to noon, so half a day less is 0h of 1 January: 2451545 gives 2451544.5
  // for the year 2000.
  const double yearStart = static_cast<double>(ephemeris::JulianDayNumber(year.year, 1, 1)) - 0.5;
  const double yearEnd = static_cast<double>(ephemeris::JulianDayNumber(year.year + 1, 1, 1)) - 0.5;
  // The window is kept a sampling step inside the dates that have places (TDT), so that a turn
  // in its first or last day is bracketed by samples the tables can give; it is then whole days
  // inside the span.
  const double edge = std::ceil(events::kSampleStep + 0.25);
  // The span is in TDT; taking off dayT gives limits in UT, to compare with the start and end.
  const double firstUt = year.span.firstDate + edge - dayT;
  const double lastUt = year.span.lastDate - edge - dayT;
  const double start = options.startDate.value_or(yearStart);
  // Written as a negated condition so that a start that is not a number is refused too. The first
  // limit is allowed and the last is not, as nothing would remain after it.
  if (!(start >= firstUt && start < lastUt)) {
    char message[160];
    std::snprintf(message, sizeof message, "--start: the events of the %d tables are from JD %.1f to %.1f (UT)",
                  year.year, firstUt, lastUt);
    Say(errors, message);
    return kExitUsage;
  }
  // Without a number of days the window runs to the end of the tables' year, even from a start in
  // mid-year, so a start after that end needs a length.
  double end = options.days ? start + *options.days : yearEnd;
  if (!(end > start)) {
    Say(errors, "--start: after the end of the year of the tables; give --days");
    return kExitUsage;
  }
  bool endedEarly = false;
  // An end beyond the limit is shortened, not refused; the flag keeps the message until the output
  // has been made.
  if (end > lastUt) {
    end = lastUt;
    endedEarly = true;
  }

  // Every group, the eclipses with them (the search's own default leaves them out).
  events::EventGroups groups;
  groups.on[static_cast<int>(events::EventGroup::kEclipses)] = true;
  groups.on[static_cast<int>(events::EventGroup::kOccultations)] = true;
  groups.on[static_cast<int>(events::EventGroup::kTransits)] = true;
  if (!options.onlyGroups.empty()) {
    // A list of groups replaces the defaults entirely, so the three groups switched on above are
    // cleared as well.
    for (bool& on : groups.on) on = false;
    for (events::EventGroup group : options.onlyGroups) groups.on[static_cast<int>(group)] = true;
  }

  // The session is built on the console and the console on the answers. Locals are destroyed in
  // reverse order, so this order keeps each alive for as long as its user.
  Answers answers;
  AnsweringConsole console(answers);
  reports::Session session(console, year);
  groups.occultationTargets = OccultationTargets(session.catalog, true, true, kFirstMagnitude);
  // The window goes to the search in TDT, the scale of the tables. The callback borrows the
  // session and swaps the arguments: the search gives body and date, PhysicalMagnitude takes the
  // date first.
  const std::vector<PhenomenonRow> rows =
      events::FindPhenomena(session.places, session.ephemeris, start + dayT, end + dayT, groups,
                            [&session](std::int16_t body, double jd) {
                              return reports::PhysicalMagnitude(session.ephemeris, session.precessionNutation, jd, body);
                            });

  // The end is the one after any cut, so the text heading shows the window really searched.
  // Without a zone option the rows are in UT.
  const EventsHeading heading{year.year, start, end, year.deltaT, options.timeZone.value_or(0)};
  switch (options.format) {
    case OutputFormat::kCsv: out = EventsCsv(rows, heading); break;
    case OutputFormat::kIcs: out = EventsIcs(rows, heading); break;
    default: out = EventsText(rows, heading, platform::ScreenCharsetOfLocale()); break;
  }
  if (endedEarly) {
    Say(errors, "Julian Date after last allowed date.");
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
