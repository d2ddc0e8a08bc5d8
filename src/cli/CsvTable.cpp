/*
 * Turns the records of a running report into CSV text, one row at a time. Start picks the
 * accuracy, object and header; Record then sends a record to the row builder of its kind, which
 * appends finished text to rows_; Text joins header and rows. The rise-set table differs: Record
 * only notes its rows, and Text computes them in one run at the end. Numbers come from the record
 * itself, from the last place the report computed, or from a new computation on the own_ session.
 * Start has to come before the first Record, since the row builders rely on the object code and
 * accuracy it sets.
 */
#include "cli/CsvTable.h"

#include <charconv>
#include <cmath>

#include "ephemeris/Geometry.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/SiderealTime.h"
#include "ephemeris/TimeAndVectors.h"
#include "reports/DailyConfigurationReport.h"
#include "reports/NavigationReport.h"
#include "reports/PhysicalEphemeris.h"
#include "reports/PositionsReport.h"
#include "reports/RiseSetComputation.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

// 180 divided by pi. Multiplying turns radians into degrees; DailyRow also divides by it to go the
// other way.
constexpr double kRadiansToDegrees = 57.29577951308232;

// Null when the value holds another type, an integer included. The row builders use this to tell
// data rows from titles and headings.
const double* AsReal(const shell::LayoutValue& value) { return std::get_if<double>(&value); }
const std::string_view* AsText(const shell::LayoutValue& value) { return std::get_if<std::string_view>(&value); }

// The accuracy each report sets on entry; the table's own computations run at the same.
std::int16_t AccuracyLevel(ReportKind kind) {
  // Kinds not named here, such as the physical, rise-set, navigation and daily tables, fall to
  // level 2.
  switch (kind) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric:
    case ReportKind::kSidereal: return 1;
    default: return 2;
  }
}

// What a special event text of the rise-set table says, as a word for the status column.
std::string_view EventStatus(std::string_view text, bool twilight) {
  // The marks are compared whole once the padding is gone. The same "-- --" has two meanings, told
  // apart only by the twilight flag. Text that is no mark, such as a plain time, gives an empty
  // word, and the caller then notes nothing.
  const std::string trimmed = Trimmed(text);
  if (trimmed == "-- --") return twilight ? "sun_stays_above" : "never_rises";
  if (trimmed == "** **") return "stays_up";
  if (trimmed == "## ##") return "sun_stays_below";
  if (trimmed == "// //") return "twilight_all_night";
  return {};
}

// The offset in the joined names gives the month: "Mar" is found at 6, and 6 / 3 + 1 = 3. The
// length test also stops an empty name, which find places at 0 and which would otherwise come out
// as January. An unknown name gives 0.
int MonthNumber(std::string_view name) {
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::size_t at = kMonths.find(name);
  return name.size() == 3 && at != std::string_view::npos ? static_cast<int>(at / 3) + 1 : 0;
}

// Hours in [0, 24).
double NormalHours(double hours) {
  // fmod keeps the sign of its first argument, so a negative result needs one more turn: -25.5
  // leaves -1.5, which becomes 22.5.
  const double h = std::fmod(hours, 24.0);
  return h < 0.0 ? h + 24.0 : h;
}

// Degrees in [0, 360).
double NormalDegrees(double degrees) {
  // The same folding as for hours: -400 leaves -40, which becomes 320.
  const double d = std::fmod(degrees, 360.0);
  return d < 0.0 ? d + 360.0 : d;
}

}  // namespace

// Only spaces are cut; tabs and line ends stay. Text that is empty or all spaces returns early, so
// the search for the last character below cannot fail.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// to_chars ignores the locale, so the decimal mark is a point and cannot be taken for a field
// separator. It writes no terminating zero, hence the string is built up to result.ptr. The
// longest shortest-form double takes 24 characters, so 32 are enough.
std::string CsvNumber(double value) {
  if (std::isnan(value)) return {};
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A Julian day begins at noon, so half a day is added to make the whole part change at midnight.
// For 2451545.0 the shifted value ends in .5, which gives 43200000 ms and the time 12:00:00.000.
// The range test is written as a negation so that NaN, which fails any comparison, is refused too.
std::string IsoDateTime(double julianDate) {
  // Beyond a million years or so a calendar date means nothing (and the day count would overflow).
  if (!(std::fabs(julianDate) < 1.0e9)) return {};
  // Whole milliseconds from the start of the civil day, carried into the day when they round up.
  const double shifted = julianDate + 0.5;
  // floor rather than a plain cast, so that for dates before zero the remainder is still a
  // positive part of the day: -0.7 gives day -1 and a fraction of 0.3.
  long long day = static_cast<long long>(std::floor(shifted));
  long long ms = std::llround((shifted - static_cast<double>(day)) * 86400000.0);
  // A fraction just under 1 can round to 86400000 ms, which would print as 24:00:00.000. It
  // becomes 00:00:00.000 of the following day instead.
  if (ms >= 86400000) {
    ms -= 86400000;
    ++day;
  }
  const shell::CalendarDay date = shell::CalendarOfDayNumber(day);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld",
                static_cast<long long>(date.year), static_cast<long long>(date.month),
                static_cast<long long>(date.day), ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

// The report objects and the session are held by reference, so both must outlive the table.
CsvTable::CsvTable(ReportKind kind, bool rotation, bool twilight, reports::ReportContext& report,
                   reports::Session& own, std::string objectName)
    : kind_(kind), rotation_(rotation), twilight_(twilight), report_(report), own_(own), objectName_(std::move(objectName)) {}

// The first field of a row has no comma before it, while Add puts one in front of its own. A row
// is therefore built as Begin, then the Adds in header order, then End.
void CsvTable::Begin(double jd) {
  rows_ += CsvNumber(jd);
  rows_ += ',';
  rows_ += IsoDateTime(jd);
}

// NaN still writes its comma, so the field is left empty and the columns after it keep their
// places.
void CsvTable::Add(double value) {
  rows_ += ',';
  rows_ += CsvNumber(value);
}

void CsvTable::Add(std::string_view text) {
  rows_ += ',';
  rows_ += CsvField(text);
}

void CsvTable::End() { rows_ += "\r\n"; }

// Writes end - first fields whatever the record's length: 5 to 9 on a record of seven values gives
// values 5 and 6, then two empty fields.
void CsvTable::AddNumbers(std::span<const shell::LayoutValue> values, std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < end; ++i) {
    const double* v = i < values.size() ? AsReal(values[i]) : nullptr;
    if (v != nullptr) {
      Add(*v);
    } else {
      Add(std::string_view());
    }
  }
}

void CsvTable::Start() {
  own_.ephemeris.accuracyLevel = AccuracyLevel(kind_);
  // The navigation table names an object in each of its rows, so no single one is looked up for
  // it.
  if (!objectName_.empty() && kind_ != ReportKind::kNavigation) {
    catalog::Name8 displayName{};
    catalog::LookupObject(own_.catalog, own_.catalogFiles, catalog::MakeName8(objectName_), code_, displayName);
    // A negative code is treated as a star, which has no distance column. PositionRow tests the
    // same flag, so header and rows have to change together.
    star_ = code_ < 0;
  }
  // These two columns are the ones Begin writes; the cases below add the rest in the order the row
  // builders add their fields.
  header_ = {"julian_date", "date_time"};
  switch (kind_) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
      header_.insert(header_.end(), {"ra_hours", "dec_degrees"});
      if (!star_) header_.push_back("distance_au");
      break;
    case ReportKind::kHeliocentric:
      header_.insert(header_.end(), {"longitude_degrees", "latitude_degrees", "distance_au"});
      break;
    case ReportKind::kBarycentric:
      header_.insert(header_.end(), {"x_au", "y_au", "z_au"});
      break;
    case ReportKind::kPhysical:
      if (rotation_) {
        // The order must match the list of values in PhysicalRow.
        header_.insert(header_.end(), {"sub_earth_longitude_degrees", "sub_earth_latitude_degrees",
                                       "sub_solar_longitude_degrees", "sub_solar_latitude_degrees",
                                       "sub_solar_distance_arcsec", "sub_solar_position_angle_degrees",
                                       "north_pole_distance_arcsec", "north_pole_position_angle_degrees"});
      } else if (code_ == ephemeris::kMoon) {
        // PhysicalRow copies whatever the record holds from index 5 on, so the columns here and
        // for the other bodies below have to follow the record's own layout.
        header_.insert(header_.end(),
                       {"diameter_arcsec", "illuminated_fraction", "phase_angle_degrees", "defect_arcsec"});
      } else {
        header_.insert(header_.end(), {"light_time_minutes", "magnitude", "surface_brightness_mag_per_arcsec2",
                                       "diameter_arcsec", "illuminated_fraction", "phase_angle_degrees",
                                       "defect_arcsec"});
      }
      break;
    case ReportKind::kSidereal:
      header_.insert(header_.end(), {"apparent_gst_hours", "mean_gst_hours", "local_apparent_st_hours"});
      break;
    case ReportKind::kRiseSet:
      header_.insert(header_.end(), {"date", "rise_hours", "rise_azimuth_degrees", "transit_hours",
                                     "transit_altitude_degrees", "transit_side", "set_hours", "set_azimuth_degrees"});
      if (twilight_ && code_ == ephemeris::kSun) {
        // Morning and evening alternate for each kind of twilight; kOrder in RiseSetRows produces
        // the same order.
        header_.insert(header_.end(),
                       {"civil_morning_hours", "civil_evening_hours", "nautical_morning_hours",
                        "nautical_evening_hours", "astronomical_morning_hours", "astronomical_evening_hours"});
      }
      header_.push_back("status");
      break;
    case ReportKind::kNavigation:
      header_.insert(header_.end(), {"object", "gha_degrees", "dec_degrees", "hc_degrees", "zn_degrees",
                                     "refraction_arcmin", "semidiameter_arcmin", "parallax_arcmin", "sum_arcmin"});
      break;
    case ReportKind::kDaily:
      header_.insert(header_.end(), {"object", "ra_hours", "dec_degrees", "distance_au", "ha_difference_hours",
                                     "elongation_degrees", "direction", "magnitude", "diameter_arcsec",
                                     "illuminated_fraction", "moon_phase"});
      break;
    case ReportKind::kEvents: break;  // its own view (EventsReport.h), not a menu table
    case ReportKind::kEclipses: break;  // its rows have their own view
  }
}

// Most kinds write their row at once. A rise-set record is only stored, because its numbers come
// from a run over all the days that Text starts later.
void CsvTable::Record(std::span<const shell::LayoutValue> values) {
  switch (kind_) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric: PositionRow(values); break;
    case ReportKind::kPhysical: PhysicalRow(values); break;
    case ReportKind::kSidereal: SiderealRow(values); break;
    case ReportKind::kNavigation: NavigationRow(values); break;
    case ReportKind::kDaily: DailyRow(values); break;
    case ReportKind::kEvents: break;
    case ReportKind::kRiseSet:
      // A day row: year, month, day, then the ephemeris transit; the twilight rows have a text there.
      if (values.size() >= 6 && std::holds_alternative<std::int64_t>(values[0]) && AsReal(values[3]) != nullptr) {
        // A record of exactly six values marks a day with a transit only; a longer one is a full
        // row. The transit date is kept to start the row with.
        riseSetRows_.push_back({*AsReal(values[3]), values.size() == 6});
      }
      break;
    case ReportKind::kEclipses: break;
  }
}

void CsvTable::PositionRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr) return;  // a title or heading
  const double jd = *jdValue;
  Begin(jd);
  if (kind_ == ReportKind::kApparent || kind_ == ReportKind::kAstrometric) {
    double ra = 0, dec = 0, distance = 0, parallax = 0, semidiameter = 0, magnitude = 0;
    const std::int16_t placeKind = kind_ == ReportKind::kApparent ? ephemeris::kApparent : ephemeris::kAstrometric;
    // This refers to the report's live object, so it must be read now, before the report computes
    // another place.
    const ephemeris::PlaceComputation::KeptPlace& kept = report_.places.lastPlace();
    // The kept place counts only if it succeeded and is for this very date and kind of place. In
    // other cases the place is computed afresh on the own session, leaving the report's state
    // alone.
    if (kept.status == 0 && kept.jd == jd && kept.placeKind == placeKind) {
      ra = kept.ra;
      dec = kept.dec;
      distance = kept.distance;
    } else {
      own_.places.ComputePlace(jd, placeKind, code_, ra, dec, distance, parallax, semidiameter, magnitude);
    }
    Add(NormalHours(ra));
    Add(dec);
    if (!star_) Add(distance);
  } else if (kind_ == ReportKind::kHeliocentric) {
    ephemeris::Vector3 position{}, velocity{};
    // The position is taken relative to the Sun's centre. The velocity is filled by the call but
    // not used.
    own_.ephemeris.EvaluateEphemeris(jd, code_, ephemeris::kSunCentre, position, velocity);
    double longitude = 0, latitude = 0, distance = 0;
    reports::EclipticOfDate(own_.precessionNutation, jd, position, longitude, latitude, distance);
    // Angles arrive in radians. Longitude is folded into a full circle, while latitude keeps its
    // sign.
    Add(NormalDegrees(longitude * kRadiansToDegrees));
    Add(latitude * kRadiansToDegrees);
    Add(distance);
  } else {
    // The rectangular coordinates are in the record as computed.
    AddNumbers(values, 5, 8);
  }
  End();
}

void CsvTable::PhysicalRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr || values.size() < 2) return;
  const double jd = *jdValue;
  Begin(jd);
  if (rotation_) {
    // The record rounds the position angles to whole degrees: the computation gives them in full.
    const reports::PhysicalEphemeris p =
        reports::ComputePhysicalEphemeris(own_.ephemeris, own_.precessionNutation, jd, code_);
    // Same order as the rotation header in Start.
    for (double v : {p.subEarthLongitude, p.subEarthLatitude, p.subSolarLongitude, p.subSolarLatitude,
                     p.subSolarDistance, p.subSolarPositionAngle, p.northPoleDistance, p.northPolePositionAngle}) {
      Add(v);
    }
  } else {
    // The illumination rows carry the computed numbers after the date and time.
    AddNumbers(values, 5, values.size());
  }
  End();
}

void CsvTable::SiderealRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr) return;
  const double jd = *jdValue;
  // The date is handed over as whole days and a fraction, the two parts SiderealTime takes.
  const double whole = std::trunc(jd);
  double gmst = 0.0, gast = 0.0;
  // The fourth argument selects the kind: 0 for mean time, 1 for apparent.
  ephemeris::SiderealTime(own_.ephemeris, whole, jd - whole, 0, gmst);
  ephemeris::SiderealTime(own_.ephemeris, whole, jd - whole, 1, gast);
  Begin(jd);
  Add(gast);
  Add(gmst);
  // Longitude in degrees, east positive, becomes hours at 15 degrees each. At -75 degrees with a
  // Greenwich time of 3 h the sum is -2, folded to 22 h.
  Add(NormalHours(own_.initialValues.longitude / 15.0 + gast));
  End();
}

void CsvTable::NavigationRow(std::span<const shell::LayoutValue> values) {
  if (values.empty()) return;
  // The heading starts with an integer and the object rows with text. It has to come first, since
  // it sets the date the later rows use.
  if (std::holds_alternative<std::int64_t>(values[0])) {
    jd_ = own_.initialValues.startDate;  // the heading: the table is for the start date, UT
    return;
  }
  const std::string_view* shown = AsText(values[0]);
  if (shown == nullptr) return;
  const std::string name = Trimmed(*shown);
  double gst = 0.0;
  ephemeris::SiderealTime(own_.ephemeris, jd_, 0.0, 1, gst);
  Begin(jd_);
  Add(name);
  // The record's length tells this row from the others: name and one value.
  if (values.size() == 2) {
    // The last row: the GHA of Aries alone.
    Add(NormalDegrees(15.0 * gst));
    // With the hour angle above, seven empty fields fill the columns after the object name.
    for (int i = 0; i < 7; ++i) Add(std::string_view());
    End();
    return;
  }
  // The report computes each row's place just before it writes the row.
  const ephemeris::PlaceComputation::KeptPlace& kept = report_.places.lastPlace();
  // The report computes places in TDT while the table is dated in UT, so the date is converted
  // with the report's own delta T before comparing. If the kept place failed or belongs to another
  // date, the row keeps its name and its numbers stay empty.
  if (kept.status != 0 || kept.jd != ephemeris::TdtFromUt(jd_, report_.ephemeris.Year().deltaT)) {
    for (int i = 0; i < 8; ++i) Add(std::string_view());
    End();
    return;
  }
  const double ra = kept.ra;
  const double dec = kept.dec;
  const double longitude = ephemeris::ReduceLongitude(own_.initialValues.longitude);
  const double gha = reports::GreenwichHourAngle(gst, ra);
  double hc = 0.0, zn = 0.0;
  // Greenwich hour angle plus longitude is the local hour angle, so the longitude is counted
  // positive to the east.
  reports::AltitudeAndAzimuth(gha + longitude, dec, own_.initialValues.latitude, hc, zn);
  Add(gha);
  Add(dec);
  Add(hc);
  Add(zn);
  // The corrections are in the record as computed, when the row has them.
  AddNumbers(values, 5, 9);
  End();
}

void CsvTable::DailyRow(std::span<const shell::LayoutValue> values) {
  if (values.empty()) return;
  // As in the navigation table, the integer heading sets the date before the first body row.
  if (std::holds_alternative<std::int64_t>(values[0])) {
    jd_ = own_.initialValues.startDate;  // the heading: the table is for the start date, TDT
    return;
  }
  const std::string_view* shown = AsText(values[0]);
  // A body's row has its distance as a number; the unit line has a text there.
  if (shown == nullptr || values.size() < 4 || AsReal(values[3]) == nullptr) return;
  const std::string name = Trimmed(*shown);
  // The Sun's place first: every other row is taken relative to it.
  auto place = [&](std::string_view typed, double& ra, double& dec, double& distance, catalog::ObjectCode& code) {
    catalog::Name8 displayName{};
    catalog::LookupObject(own_.catalog, own_.catalogFiles, catalog::MakeName8(typed), code, displayName);
    double parallax = 0, semidiameter = 0, magnitude = 0;
    // An object that is not found skips the place computation. A return of 0 from ComputePlace
    // means success.
    return code != catalog::kObjectNotFound &&
           own_.places.ComputePlace(jd_, ephemeris::kApparent, code, ra, dec, distance, parallax, semidiameter,
                                    magnitude) == 0;
  };
  double sunRa = 0, sunDec = 0, sunDistance = 0, ra = 0, dec = 0, distance = 0;
  catalog::ObjectCode sunCode = 0, code = 0;
  Begin(jd_);
  Add(name);
  if (!place("SUN", sunRa, sunDec, sunDistance, sunCode) || !place(name, ra, dec, distance, code)) {
    for (int i = 0; i < 11; ++i) Add(std::string_view());
    End();
    return;
  }
  Add(NormalHours(ra));
  Add(dec);
  Add(distance);
  if (code == ephemeris::kSun) {
    // The Sun has no hour angle difference or elongation from itself; the seven fields after its
    // distance stay empty.
    for (int i = 0; i < 7; ++i) Add(std::string_view());
    End();
    return;
  }
  // Pi divided by 12: one hour of right ascension in radians.
  constexpr double kHoursToRadians = 0.2617993877991494;
  const reports::SunRelativePlace relative = reports::PlaceRelativeToSun(
      sunRa * kHoursToRadians, sunDec / kRadiansToDegrees, ra * kHoursToRadians, dec / kRadiansToDegrees);
  const reports::PhysicalEphemeris physical =
      reports::ComputePhysicalEphemeris(own_.ephemeris, own_.precessionNutation, jd_, code);
  Add(relative.haDifference);
  Add(relative.elongation);
  // The direction printed depends on the elongation as rounded for print, so the rounded value
  // goes in rather than the full one.
  Add(Trimmed(reports::PrintedDirection(relative.direction, reports::RoundedElongation(relative.elongation))));
  const bool moon = code == ephemeris::kMoon;
  if (moon) {
    Add(std::string_view());  // the phase text stands where the magnitude would be
  } else {
    Add(physical.magnitude);
  }
  Add(physical.equatorialDiameter);
  Add(physical.illuminatedFraction);
  if (moon) {
    // The phase follows from the Moon's longitude relative to the Sun, for which the relative
    // place found above is needed too.
    const double difference = reports::MoonLongitudeDifference(ra * kHoursToRadians, dec / kRadiansToDegrees, relative);
    std::string phase = Trimmed(reports::MoonPhaseText(difference));
    // Brackets around the phase text are dropped, but only as a pair; text with just one of them
    // is left as it is.
    if (phase.size() >= 2 && phase.front() == '(' && phase.back() == ')') phase = phase.substr(1, phase.size() - 2);
    Add(phase);
  } else {
    Add(std::string_view());
  }
  End();
}

// Recomputes the whole span on the own session, then matches the stored records to the computed
// days by position. It appends to rows_, so it is meant to run once, after the last record.
void CsvTable::RiseSetRows() {
  if (riseSetRows_.empty()) return;
  const shell::InitialValues& values = own_.initialValues;
  // A local copy, so the session's own value stays as it was. The two formatted texts are not used
  // any further.
  double longitude = values.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, values.latitude, longitudeText, latitudeText);
  reports::RiseSetComputation computation(own_.ephemeris, own_.places);
  computation.StartRiseSet(code_, values.latitude, longitude, values.timeZone, values.startDate);
  std::vector<reports::DayEvents> days;
  reports::RunRiseSetDays(computation, values.lineCount,
                          [&](int, const reports::DayEvents& events) { days.push_back(events); });
  const bool twilight = twilight_ && code_ == ephemeris::kSun;
  // The rows in order: an east longitude's transit-only row is the second day, the others follow.
  std::size_t next = reports::kDaysBeforeFirstRow;
  for (const RiseSetRow& row : riseSetRows_) {
    // Only full rows move the counter on. If kDaysBeforeFirstRow is 2, a transit-only row takes
    // days[1], and the full rows take days[2], days[3] and so on, whether or not a transit-only
    // row came first.
    const std::size_t index = row.transitOnly ? reports::kDaysBeforeFirstRow - 1 : next++;
    // Stored rows beyond the computed days are dropped.
    if (index >= days.size()) break;
    const reports::DayEvents& e = days[index];
    Begin(row.ephemerisTransit);
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.year, MonthNumber(e.monthName), e.day);
    Add(std::string_view(date));
    std::string status;
    // Gathers the special events of a row, joined by semicolons, such as
    // "rise:never_rises;set:never_rises". They are collected along the way because status is the
    // last column.
    auto note = [&](std::string_view event, std::string_view text, bool twilightText) {
      const std::string_view word = EventStatus(text, twilightText);
      if (word.empty()) return;
      if (!status.empty()) status += ';';
      status += std::string(event) + ":" + std::string(word);
    };
    if (row.transitOnly) {
      // Seven fields run from the rise time to the set azimuth, with six more when the twilight
      // columns are present, so that the word below lands under status.
      for (int i = 0; i < 7 + (twilight ? 6 : 0); ++i) Add(std::string_view());
      Add(std::string_view("transit_only"));
      End();
      continue;
    }
    Add(e.riseHours);
    Add(e.riseAzimuthDegrees);
    Add(e.transitHours);
    Add(e.transitAltitudeDegrees);
    // A blank side becomes a view of length zero and thus an empty field, not a space.
    Add(std::string_view(&e.transitSide, e.transitSide == ' ' ? 0 : 1));
    Add(e.setHours);
    Add(e.setAzimuthDegrees);
    note("rise", e.riseText, false);
    note("transit", e.transitText, false);
    note("set", e.setText, false);
    if (twilight) {
      // The columns pair each kind's morning and evening, as the table does.
      constexpr int kOrder[6] = {0, 3, 1, 4, 2, 5};
      // Indexes 0 to 2 are the mornings and 3 to 5 the evenings, civil to astronomical. kOrder
      // walks them as 0, 3, 1, 4, so each morning is followed by its own evening.
      constexpr std::string_view kNames[6] = {"civil_morning", "nautical_morning", "astronomical_morning",
                                              "civil_evening", "nautical_evening", "astronomical_evening"};
      for (int i : kOrder) {
        Add(e.twilightHours[static_cast<std::size_t>(i)]);
        note(kNames[i], e.twilight[static_cast<std::size_t>(i)], true);
      }
    }
    Add(status);
    End();
  }
}

std::string CsvTable::Text() {
  // Has to come before the return below, as it is what fills rows_ for this kind.
  if (kind_ == ReportKind::kRiseSet) RiseSetRows();
  std::string text;
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (i > 0) text += ',';
    text += CsvField(header_[i]);
  }
  // The header is written even when no row was recorded, so an empty table still names its
  // columns.
  text += "\r\n";
  return text + rows_;
}

}  // namespace deskeph::cli
