/*
 * Collects table rows as CSV text with CRLF line ends. Table chooses the header from the kind of
 * table, each Row overload then appends one finished line, and Text puts the header in front of
 * the lines. Table has to be called before the rows, since they read the table description, the UT
 * flag and the twilight flag it leaves behind. Nothing checks a row against the header: a column
 * added, dropped or moved in one must be changed in the other, and a value that does not apply is
 * written as an empty cell to keep the count.
 */
#include "views/CsvTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ephemeris/Geometry.h"
#include "reports/RiseSetTexts.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

using reports::EventMark;
using reports::TableKind;

// What a special event of the rise-set table says, as a word for the status column.
std::string_view EventStatus(EventMark mark) {
  // An ordinary time gives an empty word, which the rise-set row takes as nothing to report.
  // Without a default case, compilers can warn when a mark is added and not handled here.
  switch (mark) {
    case EventMark::kTime: return {};
    case EventMark::kNeverRises: return "never_rises";
    case EventMark::kStaysUp: return "stays_up";
    case EventMark::kSunStaysBelow: return "sun_stays_below";
    case EventMark::kSunStaysAbove: return "sun_stays_above";
    case EventMark::kTwilightAllNight: return "twilight_all_night";
  }
  return {};
}

// The name must equal a MonthName text exactly. With no match the result is 0, which the date
// column would show as month 00.
int MonthNumber(std::string_view name) {
  for (int month = 1; month <= 12; ++month) {
    if (shell::MonthName(month) == name) return month;
  }
  return 0;
}

// Hours in [0, 24).
double NormalHours(double hours) {
  // fmod keeps the sign of its argument, so negative hours need one more turn: -1.5 gives 22.5,
  // and 25 gives 1. NaN passes through and ends as an empty cell.
  const double h = std::fmod(hours, 24.0);
  return h < 0.0 ? h + 24.0 : h;
}

// A printed text of the table without its blanks, and without the parentheses of the Moon's phase.
std::string Word(std::string_view text) {
  std::string word = Trimmed(text);
  // Blanks are trimmed first so that the parentheses stand at the ends. The size test comes before
  // front and back, which must not be called on an empty string.
  if (word.size() >= 2 && word.front() == '(' && word.back() == ')') word = word.substr(1, word.size() - 2);
  return word;
}

}  // namespace

// Removes blanks at both ends only, not tabs or inner blanks. Text of blanks alone returns early,
// so the search from the end is sure to find a character.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// NaN stands for no value and gives an empty cell. to_chars writes the shortest text that reads
// back as the same double, with a point whatever the locale; it adds no NUL, so the string is
// built from the end pointer.
std::string CsvNumber(double value) {
  if (std::isnan(value)) return {};
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Quotes are added only where a comma, quote or line break would upset the columns, and inner
// quotes are doubled: a"b becomes "a""b".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Returns an empty text for a date out of range. The test is written as a negated comparison so
// that NaN, which fails every comparison, is refused as well.
std::string IsoDateTime(double julianDate) {
  // Beyond a million years or so a calendar date means nothing (and the day count would overflow).
  if (!(std::fabs(julianDate) < 1.0e9)) return {};
  // Whole milliseconds from the start of the civil day, carried into the day when they round up.
  const shell::DateAndClock date = shell::RoundedDateAndClock(julianDate, 1);
  // The clock as one count, from which the fields are divided out below: 13:30:15.250 is 48615250.
  const long long ms = static_cast<long long>(((date.hour * 60 + date.minute) * 60 + date.second) * 1000 +
                                              date.millisecond);
  const long long year = static_cast<long long>(date.year);
  // The digit-by-digit path holds only for a four-digit year and a two-digit month and day; other
  // values go through snprintf, whose widths are minimums and let a longer year or a minus sign
  // through.
  if (year < 0 || year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    // Dates far outside the program's years, in the general form.
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld", year,
                  static_cast<long long>(date.month), static_cast<long long>(date.day), ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
  }
  // Digits written one by one: this is in every row of every table.
  std::string text{static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                   static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
  // Needs a value from 0 to 99; at 100 the first character would no longer be a digit.
  const auto two = [&text](long long v) {
    text += static_cast<char>('0' + v / 10);
    text += static_cast<char>('0' + v % 10);
  };
  text += '-';
  two(static_cast<long long>(date.month));
  text += '-';
  two(static_cast<long long>(date.day));
  text += 'T';
  two(ms / 3600000);
  text += ':';
  two(ms / 60000 % 60);
  text += ':';
  two(ms / 1000 % 60);
  text += '.';
  const long long milli = ms % 1000;
  text += static_cast<char>('0' + milli / 100);
  two(milli % 100);
  return text;
}

// Starts a line with its two date cells and no comma after them, because each later cell writes
// its own comma first. The Z marks UT and is left off when there is no date to mark.
void CsvTable::Begin(double jd) {
  rows_ += CsvNumber(jd);
  rows_ += ',';
  const std::string iso = IsoDateTime(jd);
  rows_ += iso;
  if (ut_ && !iso.empty()) rows_ += 'Z';
}

void CsvTable::Add(double value) {
  rows_ += ',';
  rows_ += CsvNumber(value);
}

void CsvTable::Add(std::string_view text) {
  rows_ += ',';
  rows_ += CsvField(text);
}

// A comma alone makes an empty cell, so count is the number of header columns passed over.
void CsvTable::AddEmpty(int count) {
  for (int i = 0; i < count; ++i) rows_ += ',';
}

void CsvTable::End() { rows_ += "\r\n"; }

void CsvTable::Table(const reports::TableStart& table) {
  table_ = table;
  // The sidereal and navigation tables are of UT dates, the others of TDT.
  ut_ = table.kind == TableKind::kSidereal || table.kind == TableKind::kNavigation;
  header_ = {ut_ ? "julian_date_ut" : "julian_date_tdt", ut_ ? "date_time_ut" : "date_time_tdt"};
  switch (table.kind) {
    case TableKind::kPlaces:
      header_.insert(header_.end(), {"ra_hours", "dec_degrees"});
      // Place rows test the same star flag, so both drop the distance together.
      if (!table.star) header_.push_back("distance_au");
      break;
    case TableKind::kHeliocentric:
      header_.insert(header_.end(), {"longitude_degrees", "latitude_degrees", "distance_au"});
      break;
    case TableKind::kBarycentric: header_.insert(header_.end(), {"x_au", "y_au", "z_au"}); break;
    case TableKind::kRotation:
      header_.insert(header_.end(), {"sub_earth_longitude_degrees", "sub_earth_latitude_degrees",
                                     "sub_solar_longitude_degrees", "sub_solar_latitude_degrees",
                                     "sub_solar_distance_arcsec", "sub_solar_position_angle_degrees",
                                     "north_pole_distance_arcsec", "north_pole_position_angle_degrees"});
      break;
    case TableKind::kMoonIllumination:
      header_.insert(header_.end(), {"diameter_arcsec", "illuminated_fraction", "phase_angle_degrees", "defect_arcsec"});
      break;
    case TableKind::kIllumination:
      header_.insert(header_.end(), {"light_time_minutes", "magnitude", "surface_brightness_mag_per_arcsec2",
                                     "diameter_arcsec", "illuminated_fraction", "phase_angle_degrees",
                                     "defect_arcsec"});
      break;
    case TableKind::kSidereal:
      header_.insert(header_.end(), {"apparent_gst_hours", "mean_gst_hours", "local_apparent_st_hours"});
      break;
    case TableKind::kRiseSet:
      header_.insert(header_.end(), {"date", "rise_hours", "rise_azimuth_degrees", "transit_hours",
                                     "transit_altitude_degrees", "transit_side", "set_hours", "set_azimuth_degrees"});
      // Kept in a member because the rise-set rows must add the same six cells, or none.
      riseSetTwilight_ = twilight_ && table.objectCode == ephemeris::kSun;
      if (riseSetTwilight_) {
        header_.insert(header_.end(),
                       {"civil_morning_hours", "civil_evening_hours", "nautical_morning_hours",
                        "nautical_evening_hours", "astronomical_morning_hours", "astronomical_evening_hours"});
      }
      header_.push_back("status");
      break;
    case TableKind::kNavigation:
      header_.insert(header_.end(), {"object", "gha_degrees", "dec_degrees", "hc_degrees", "zn_degrees",
                                     "refraction_arcmin", "semidiameter_arcmin", "parallax_arcmin", "sum_arcmin"});
      break;
    case TableKind::kDaily:
      header_.insert(header_.end(), {"object", "ra_hours", "dec_degrees", "distance_au", "ha_difference_hours",
                                     "elongation_degrees", "direction", "magnitude", "diameter_arcsec",
                                     "illuminated_fraction", "moon_phase"});
      break;
  }
}

void CsvTable::Row(const reports::PlaceRow& row) {
  Begin(row.jd);
  if (row.givesPlace) {
    Add(NormalHours(row.ra));
    Add(row.dec);
    if (!table_.star) Add(row.distance);
  } else {
    // A row without a place keeps its date and leaves right ascension, declination and, except for
    // a star, distance empty.
    AddEmpty(table_.star ? 2 : 3);
  }
  End();
}

void CsvTable::Row(const reports::HeliocentricRow& row) {
  Begin(row.jd);
  // The row holds radians. Longitude is also brought into one turn, while latitude keeps its sign.
  Add(ephemeris::NormalDegrees(row.longitude * ephemeris::kDegreesPerRadian));
  Add(row.latitude * ephemeris::kDegreesPerRadian);
  Add(row.distance);
  End();
}

void CsvTable::Row(const reports::BarycentricRow& row) {
  Begin(row.jd);
  for (double v : row.position) Add(v);
  End();
}

void CsvTable::Row(const reports::PhysicalRow& row) {
  const reports::PhysicalEphemeris& p = row.values;
  Begin(row.jd);
  // One row type serves three tables, so the kind given to Table picks the values; each list
  // follows its header's order.
  switch (table_.kind) {
    case TableKind::kRotation:
      for (double v : {p.subEarthLongitude, p.subEarthLatitude, p.subSolarLongitude, p.subSolarLatitude,
                       p.subSolarDistance, p.subSolarPositionAngle, p.northPoleDistance, p.northPolePositionAngle}) {
        Add(v);
      }
      break;
    case TableKind::kMoonIllumination:
      for (double v : {p.equatorialDiameter, p.illuminatedFraction, p.phaseAngle, p.defect}) Add(v);
      break;
    default:
      for (double v : {p.lightTime, p.magnitude, p.surfaceBrightness, p.equatorialDiameter, p.illuminatedFraction,
                       p.phaseAngle, p.defect}) {
        Add(v);
      }
      break;
  }
  End();
}

void CsvTable::Row(const reports::SiderealRow& row) {
  Begin(row.jd);
  Add(row.apparent);
  Add(row.mean);
  // Only the local time is wrapped into a day here; the other two go out as the row holds them.
  Add(NormalHours(row.localApparent));
  End();
}

void CsvTable::Row(const reports::RiseSetRow& row) {
  if (!row.tabulated) return;
  const reports::DayEvents& e = row.events;
  // The leading cells give the instant of transit, while the date column below gives the calendar
  // day the events are listed under.
  Begin(e.ephemerisTransit);
  char date[48];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.year, MonthNumber(e.monthName), e.day);
  Add(std::string_view(date));
  if (row.transitOnly) {
    // Seven cells run from rise_hours to set_azimuth_degrees, and six more are twilight, so that
    // transit_only lands under status.
    AddEmpty(7 + (riseSetTwilight_ ? 6 : 0));
    Add(std::string_view("transit_only"));
    End();
    return;
  }
  std::string status;
  // Gathers the special marks into one cell, joined by semicolons, as in
  // rise:never_rises;set:never_rises. A row of plain times leaves it empty.
  auto note = [&](std::string_view event, EventMark mark) {
    const std::string_view word = EventStatus(mark);
    if (word.empty()) return;
    if (!status.empty()) status += ';';
    status += std::string(event) + ":" + std::string(word);
  };
  Add(e.riseHours);
  Add(e.riseAzimuthDegrees);
  Add(e.transitHours);
  Add(e.transitAltitudeDegrees);
  const char side = reports::SideLetter(e.transitSide);
  // A blank side becomes a view of length 0, hence an empty cell.
  Add(std::string_view(&side, side == ' ' ? 0 : 1));
  Add(e.setHours);
  Add(e.setAzimuthDegrees);
  note("rise", e.riseMark);
  note("transit", e.transitMark);
  note("set", e.setMark);
  if (riseSetTwilight_) {
    // The columns pair each kind's morning and evening, as the table does.
    constexpr int kOrder[6] = {0, 3, 1, 4, 2, 5};
    // The names follow the order of the twilight arrays, three mornings and then three evenings,
    // not that of the columns. Both are indexed by the values of kOrder: 0 then 3 gives civil
    // morning, then civil evening.
    constexpr std::string_view kNames[6] = {"civil_morning", "nautical_morning", "astronomical_morning",
                                            "civil_evening", "nautical_evening", "astronomical_evening"};
    for (int i : kOrder) {
      Add(e.twilightHours[static_cast<std::size_t>(i)]);
      note(kNames[i], e.twilightMarks[static_cast<std::size_t>(i)]);
    }
  }
  Add(status);
  End();
}

void CsvTable::Row(const reports::NavigationRow& row) {
  Begin(row.jd);
  Add(Trimmed(row.name));
  if (row.aries) {
    Add(row.gha);
    // Aries has an hour angle only; the seven cells from dec_degrees to sum_arcmin stay empty.
    AddEmpty(7);
    End();
    return;
  }
  Add(row.gha);
  Add(row.dec);
  Add(row.hc);
  Add(row.zn);
  if (row.corrected) {
    for (double v : {row.refraction, row.semidiameter, row.parallax, row.sum}) Add(v);
  } else {
    AddEmpty(4);
  }
  End();
}

void CsvTable::Row(const reports::DailyRow& row) {
  Begin(row.jd);
  Add(Trimmed(row.name));
  Add(NormalHours(row.ra));
  Add(row.dec);
  Add(row.distance);
  if (row.sun) {
    // The Sun's row ends at its distance, and the seven cells from ha_difference_hours to
    // moon_phase stay empty.
    AddEmpty(7);
    End();
    return;
  }
  Add(row.haDifference);
  Add(row.elongation);
  Add(Word(row.direction));
  if (row.moon) {
    Add(std::string_view());  // the phase stands where the magnitude would be
  } else {
    Add(row.magnitude);
  }
  Add(row.diameter);
  Add(row.illuminatedFraction);
  if (row.moon) {
    Add(Word(row.moonPhase));
  } else {
    Add(std::string_view());
  }
  End();
}

// The header is joined anew on each call and the stored rows are left as they are, so more rows
// can follow and the text be taken again.
std::string CsvTable::Text() const {
  std::string text;
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (i > 0) text += ',';
    text += CsvField(header_[i]);
  }
  text += "\r\n";
  return text + rows_;
}

}  // namespace deskeph::cli
