/*
 * Turns computed eclipse rows into a text listing, a CSV table and an iCalendar file. The instants
 * in a row are Julian dates in dynamical time; UtOf brings them to UT, and then ZoneTime writes
 * them in the user's zone for the listing, while UtcSecond and CalendarTime write UTC for the
 * other two. Values that a row lacks are optionals, and each format has its own way of leaving
 * them out. When the settings name a place, the row's local circumstances add a second part to
 * each format.
 */
#include "views/EclipseViews.h"

#include <cmath>
#include <cstdio>

#include "events/LocalEclipseType.h"
#include "shell/DateConversion.h"
#include "views/CsvTable.h"
#include "views/IcsCalendar.h"
#include "views/ZoneHeading.h"

namespace deskeph::cli {

namespace {

using events::EclipseKind;
using events::EclipseRow;
using events::EclipseType;
using events::Horizon;
using events::LocalInstant;

// A Julian date as a civil date and time, rounded to `unit` seconds (1 or 60).
struct Civil {
  // Held as long long so that the fields match the %lld conversions they are printed with.
  long long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The unit is given in seconds but the rounding call takes milliseconds, as ZoneTime's 1000 and
// 60000 also show.
Civil CivilOf(double julianDate, long long unit) {
  const shell::DateAndClock c = shell::RoundedDateAndClock(julianDate, unit * 1000);
  return {static_cast<long long>(c.year), static_cast<long long>(c.month), static_cast<long long>(c.day),
          static_cast<long long>(c.hour), static_cast<long long>(c.minute), static_cast<long long>(c.second)};
}

// deltaT is in seconds: 69.12 s is 0.0008 day. Apply this exactly once; settings.startUt and
// settings.endUt are UT already and do not pass through it.
double UtOf(const EclipseRow& row, double tdt) { return tdt - row.deltaT / 86400.0; }

}  // namespace

// "2024 Apr  8 18:17:21" (seconds) or "2024 Apr  8 18:17" (minutes), in zone time.
std::string ZoneTime(double ut, int zone, bool seconds) {
  // A calendar date a million years away means nothing (and its day count would overflow).
  if (!(std::fabs(ut) < 1.0e9)) return "(no calendar date)";
  // The zone is in hours and is added before rounding, so the date is the zone's own: 02:10 UT in
  // zone -5 becomes 21:10 of the day before. The negated test above also turns away NaN, for which
  // the comparison is false.
  const shell::DateAndClock c = shell::RoundedDateAndClock(ut + zone / 24.0, seconds ? 1000 : 60000);
  const std::string month(c.monthName);  // the one table of month names
  char text[48];
  // The day is padded with a blank rather than a zero, which keeps the columns of the listing
  // aligned.
  if (seconds) {
    std::snprintf(text, sizeof text, "%04lld %s %2lld %02lld:%02lld:%02lld", static_cast<long long>(c.year),
                  month.c_str(), static_cast<long long>(c.day), static_cast<long long>(c.hour),
                  static_cast<long long>(c.minute), static_cast<long long>(c.second));
  } else {
    std::snprintf(text, sizeof text, "%04lld %s %2lld %02lld:%02lld", static_cast<long long>(c.year), month.c_str(),
                  static_cast<long long>(c.day), static_cast<long long>(c.hour), static_cast<long long>(c.minute));
  }
  return text;
}

// The format must hold exactly one conversion for a double, since the compiler cannot check it
// against the argument here. Output beyond 63 characters is cut.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ContactLine(std::string_view label, int width, double ut, int zone, const std::string& rest) {
  char text[128];
  // The precision passes the label's length because a string_view need not end in a null
  // character. The width then pads on the right: "U1 umbra begins" has 15 characters and gets 7
  // blanks at width 22. The optional rest is added outside the fixed buffer, so it is not cut.
  std::snprintf(text, sizeof text, "  %-*.*s%s", width, static_cast<int>(label.size()), label.data(),
                ZoneTime(ut, zone, true).c_str());
  std::string line = text;
  if (!rest.empty()) line += "  " + rest;
  return line + "\n";
}

// Degrees with a hemisphere letter: "25.29 N", "104.14 W".
std::string Hemisphere(double degrees, char positive, char negative) {
  // The sign moves into the letter, so -104.14 with 'E' and 'W' reads "104.14 W". Zero takes the
  // positive letter.
  return Format("%.2f", std::fabs(degrees)) + ' ' + (degrees < 0.0 ? negative : positive);
}

namespace {

std::string_view TypeName(EclipseType type) { return EclipseTypeName(type); }

// The kind at the place as the views write it: partial, annular, total, penumbral, or none.
std::string LocalTypeName(const EclipseRow& row) {
  const std::optional<EclipseType> type = events::LocalEclipseType(row);
  return type ? std::string(EclipseTypeName(*type)) : std::string("none");
}

// The tag of the place in a calendar event's UID: latitude and longitude to 1e-4 degree.
std::string PlaceTag(const ephemeris::GeodeticPlace& place) {
  // The forced signs also serve as separators: latitude 25.29, longitude -104.14 and height 1200
  // give "+25.2900-104.1400+1200m". This is part of the UID, so another precision would change the
  // identity of events already exported.
  return Format("%+.4f", place.latitude) + Format("%+.4f", place.longitude) + Format("%+.0fm", place.height);
}

// A fraction to three decimals; below one (a partial phase) it never rounds up to 1.000.
std::string Fraction(double value, bool belowOne) {
  // The test is on the rounded text, not the value: 0.9996 prints as 1.000 and is replaced by
  // 0.999, while 0.9994 already gives 0.999.
  const std::string text = Format("%.3f", value);
  return belowOne && text == "1.000" ? "0.999" : text;
}

std::string Duration(double seconds) {
  // Rounding to whole seconds before splitting prevents a "60s": 59.6 becomes 60 and reads
  // "1m00s". With hours, 3725 reads "1h02m05s".
  const long long s = std::llround(seconds);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lldh%02lldm%02llds", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lldm%02llds", s / 60, s % 60);
  }
  return text;
}

// The body's altitude at an instant of the place, with the mark below the horizon.
std::string AltitudeText(const char* body, const LocalInstant& at) {
  // The body may be empty, as LunarBlock passes it when the line already names the Moon.
  return std::string(body) + Format(" %6.1f", at.altitude) + (at.horizon == Horizon::kBelow ? " below horizon" : "");
}


// Indexed by contact number, so the order must follow events::kP1 to events::kP4. The two blanks
// are entries SolarBlock does not ask for.
constexpr std::string_view kSolarContactLabels[events::kContactCount] = {
    "P1 partial begins", "U1 umbra begins", "", "", "U4 umbra ends", "P4 partial ends"};
constexpr std::string_view kLunarContactLabels[events::kContactCount] = {
    "P1 penumbra begins", "U1 partial begins", "U2 total begins", "U3 total ends", "U4 partial ends",
    "P4 penumbra ends"};

// Appends the facts for the Earth as a whole first, then those of the place. It returns early when
// the row has no local circumstances or when the place has no maximum, so the code after those
// tests can rely on both.
void SolarBlock(const EclipseRow& row, const EclipseViewSettings& settings, std::string& text) {
  const int zone = settings.zone;
  // An annular umbra is the antumbra.
  const bool annular = row.type == EclipseType::kAnnular;
  text += "  Greatest eclipse      " + ZoneTime(UtOf(row, row.jd), zone, true) + Format("  gamma %8.4f\n", row.gamma);
  std::string line = "  Magnitude             " + Format("%.3f", row.magnitude);
  // The position is printed only when both coordinates are present; half of one would mean
  // nothing.
  if (row.latitude && row.longitude) {
    line += "  at " + Hemisphere(*row.latitude, 'N', 'S') + " " + Hemisphere(*row.longitude, 'E', 'W');
  }
  if (row.centralDuration) {
    line += std::string(row.type == EclipseType::kAnnular ? "  annularity " : "  totality ") +
            Duration(*row.centralDuration);
  }
  text += line + "\n";
  for (int i : {events::kP1, events::kU1, events::kU4, events::kP4}) {
    if (!row.contacts[i]) continue;
    std::string label(kSolarContactLabels[i]);
    // Replaces the five letters of "umbra" after "U1 " or "U4 ", giving "U1 antumbra begins". The
    // position is fixed, so the labels must keep that layout; the longer text still fits the width
    // of 22.
    if (annular && (i == events::kU1 || i == events::kU4)) label.replace(3, 5, "antumbra");
    text += ContactLine(label, 22, UtOf(row, *row.contacts[i]), zone, "");
  }
  if (!row.local) return;
  const events::LocalCircumstances& local = *row.local;
  if (!local.maximum) {
    text += "  At the place: no eclipse (the penumbra passes by)\n";
    return;
  }
  text += "  At the place: " + LocalTypeName(row) + " eclipse, " +
          (local.visible ? "seen" : "not seen (the Sun is below the horizon)") + "\n";
  // The table refers to the optionals inside the row instead of copying them, so it must not
  // outlive the row. Its order is that of the printed lines, with the maximum between second and
  // third contact.
  const struct {
    std::string_view label;
    const std::optional<LocalInstant>& at;
  } contacts[] = {{"C1 first contact", local.c1}, {"C2 second contact", local.c2}, {"Maximum", local.maximum},
                  {"C3 third contact", local.c3}, {"C4 last contact", local.c4}};
  for (const auto& contact : contacts) {
    // A partial eclipse has no second or third contact, so those lines drop out.
    if (!contact.at) continue;
    text += ContactLine(contact.label, 22, UtOf(row, contact.at->jd), zone, AltitudeText("Sun", *contact.at));
  }
  // A partial eclipse at the place does not cover the whole Sun: nothing of it prints 1.000.
  const bool partialThere = !local.c2 && !local.c3;
  text += "  Magnitude at maximum  " + Fraction(local.magnitude.value_or(0.0), partialThere) + "  obscuration " +
          Fraction(local.obscuration.value_or(0.0), partialThere) + "\n";
}

// The contact times belong to the row because they are the same instants all over the Earth; the
// place adds only the Moon's altitude at each and whether anything is seen.
void LunarBlock(const EclipseRow& row, const EclipseViewSettings& settings, std::string& text) {
  const int zone = settings.zone;
  // Null when there are no local circumstances; each use below tests it first or comes after the
  // early return.
  const events::LocalCircumstances* local = row.local ? &*row.local : nullptr;
  text += "  Greatest eclipse      " + ZoneTime(UtOf(row, row.jd), zone, true) + Format("  gamma %8.4f", row.gamma) +
          "\n";
  // In a lunar row `magnitude` is the penumbral one and the umbral one is separate, printed as
  // 0.000 when absent.
  text += "  Penumbral magnitude   " + Format("%.3f", row.magnitude) + "  umbral magnitude " +
          Format("%.3f", row.umbralMagnitude.value_or(0.0)) + "\n";
  for (int i = 0; i < events::kContactCount; ++i) {
    if (!row.contacts[i]) continue;
    const std::string rest = local && local->lunarContacts[i] ? AltitudeText("Moon", *local->lunarContacts[i]) : "";
    text += ContactLine(kLunarContactLabels[i], 22, UtOf(row, *row.contacts[i]), zone, rest);
  }
  // One of the two durations is enough for the line; a missing partial phase shows as "-".
  if (row.partialDuration || row.totalDuration) {
    std::string line = "  Partial phase         " + (row.partialDuration ? Duration(*row.partialDuration) : "-");
    if (row.totalDuration) line += "  total phase " + Duration(*row.totalDuration);
    text += line + "\n";
  }
  if (!local) return;
  text += std::string("  At the place: ") + (local->visible ? "seen" : "not seen (the Moon is below the horizon)") +
          "\n";
  if (local->maximum) text += "  Moon at greatest    " + AltitudeText("", *local->maximum) + "\n";
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// An absent contact gives an empty string, so the CSV field stays in place and the columns after
// it do not shift.
std::string ContactField(const EclipseRow& row, const std::optional<double>& tdt) {
  return tdt ? UtcSecond(UtOf(row, *tdt)) : std::string();
}

std::string InstantField(const EclipseRow& row, const std::optional<LocalInstant>& at) {
  return at ? UtcSecond(UtOf(row, at->jd)) : std::string();
}

// Absent becomes an empty field, not 0, so that a reader can tell a missing value from a real
// zero.
std::string Number(const std::optional<double>& value) { return value ? CsvNumber(*value) : std::string(); }

}  // namespace

// iCalendar's UTC form of a UT Julian date: 20240408T181721Z.
std::string CalendarTime(double ut) {
  // Rounded to the whole second. EclipseIcs also builds its UID from this text, so the form should
  // stay stable.
  const Civil c = CivilOf(ut, 1);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lldT%02lld%02lld%02lldZ", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return text;
}

// The views point at literals and stay valid. The lower-case words go into the CSV as they are,
// and EclipseIcs capitalises the first letter by arithmetic, so each name must begin with a
// lower-case ASCII letter.
std::string_view EclipseTypeName(EclipseType type) {
  switch (type) {
    case EclipseType::kPartial: return "partial";
    case EclipseType::kAnnular: return "annular";
    case EclipseType::kTotal: return "total";
    case EclipseType::kHybrid: return "hybrid";
    case EclipseType::kPenumbral: return "penumbral";
  }
  return {};
}

std::string UtcSecond(double utJulianDate) {
  const Civil c = CivilOf(utJulianDate, 1);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

std::string PhenomenaHeading(std::string_view title, const EclipseViewSettings& settings) {
  // The window is written in UT, hence zone 0, even though the rows below it use the zone named on
  // the next line.
  std::string text = std::string(title) + " from " + ZoneTime(settings.startUt, 0, false) + " to " +
                     ZoneTime(settings.endUt, 0, false) + " UT\n";
  text += ZoneHeading(settings.zone);
  if (settings.place) {
    text += "; the place " + Format("%.4f", std::fabs(settings.place->latitude)) +
            (settings.place->latitude < 0.0 ? " S " : " N ") + Format("%.4f", std::fabs(settings.place->longitude)) +
            (settings.place->longitude < 0.0 ? " W " : " E ") + Format("%.0f m", settings.place->height);
  }
  text += "\n";
  return text;
}

std::string EclipseText(const std::vector<EclipseRow>& rows, const EclipseViewSettings& settings) {
  std::string text = PhenomenaHeading("Eclipses", settings);
  if (rows.empty()) text += "\nNo eclipse in this window.\n";
  for (const EclipseRow& row : rows) {
    // The heading of a row is rounded to the minute; the block below gives the same instant to the
    // second.
    text += "\n" + ZoneTime(UtOf(row, row.jd), settings.zone, false) + "  " +
            (row.kind == EclipseKind::kSolar ? "Solar" : "Lunar") + " eclipse, " + std::string(TypeName(row.type)) +
            ", Saros " + std::to_string(row.saros) + "\n";
    if (row.kind == EclipseKind::kSolar) {
      SolarBlock(row, settings, text);
    } else {
      LunarBlock(row, settings, text);
    }
  }
  return text;
}

// There are 17 columns, and a place adds 10 more. The header and the row code list them
// separately, so a new column must go into both at the same position.
std::string EclipseCsv(const std::vector<EclipseRow>& rows, const EclipseViewSettings& settings) {
  std::string text =
      "julian_date_tdt,date_time_ut,eclipse,type,magnitude,umbral_magnitude,gamma,latitude,longitude,"
      "central_duration_s,p1,u1,u2,u3,u4,p4,saros";
  if (settings.place) {
    text += ",local_visible,local_c1,local_c2,local_max,local_c3,local_c4,local_magnitude,local_obscuration,"
            "local_altitude_max,local_type";
  }
  text += "\r\n";
  for (const EclipseRow& row : rows) {
    const bool solar = row.kind == EclipseKind::kSolar;
    std::string line = CsvNumber(row.jd) + "," + UtcSecond(UtOf(row, row.jd)) + "," + (solar ? "solar" : "lunar") +
                       "," + std::string(TypeName(row.type)) + "," + CsvNumber(row.magnitude) + "," +
                       Number(row.umbralMagnitude) + "," + CsvNumber(row.gamma) + "," + Number(row.latitude) + "," +
                       Number(row.longitude) + "," + Number(row.centralDuration);
    // Writes six fields in the order of the header, p1, u1, u2, u3, u4, p4, with the absent ones
    // left empty.
    for (int i = 0; i < events::kContactCount; ++i) line += "," + ContactField(row, row.contacts[i]);
    line += "," + std::to_string(row.saros);
    if (settings.place && row.local) {
      const events::LocalCircumstances& local = *row.local;
      line += "," + YesNo(local.visible);
      if (solar) {
        line += "," + InstantField(row, local.c1) + "," + InstantField(row, local.c2) + "," +
                InstantField(row, local.maximum) + "," + InstantField(row, local.c3) + "," +
                InstantField(row, local.c4) + "," + Number(local.magnitude) + "," + Number(local.obscuration) + ",";
      } else {
        // Eight commas, as many as the solar branch writes: they leave the seven fields from
        // local_c1 to local_obscuration empty and open the next one. The lunar contacts are
        // already in the common columns.
        line += ",,,,,,,,";
      }
      // The comma before this field was written by the branch above, so only the value is added
      // here and the field stays empty without a maximum.
      if (local.maximum) line += CsvNumber(local.maximum->altitude);
      line += "," + LocalTypeName(row);
    }
    text += line + "\r\n";
  }
  return text;
}

std::string EclipseIcs(const std::vector<EclipseRow>& rows, const EclipseViewSettings& settings) {
  IcsCalendar calendar;
  for (const EclipseRow& row : rows) {
    const bool solar = row.kind == EclipseKind::kSolar;
    const std::string kind = solar ? "solar" : "lunar";
    const double greatest = UtOf(row, row.jd);
    // Without the outer contacts the event shrinks to the instant of greatest eclipse, so its
    // start and end are equal.
    double first = UtOf(row, row.contacts[events::kP1].value_or(row.jd));
    double last = UtOf(row, row.contacts[events::kP4].value_or(row.jd));
    // At a place a solar eclipse's event runs from the first to the last contact there.
    const bool here = settings.place && row.local;
    // Both contacts are needed; with just one, a local time would be paired with a global one. A
    // place the eclipse misses therefore keeps the global span.
    if (here && solar && row.local->c1 && row.local->c4) {
      first = UtOf(row, row.local->c1->jd);
      last = UtOf(row, row.local->c4->jd);
    }
    // A partial or total lunar eclipse by its umbral magnitude, as almanacs give it.
    const bool umbral = !solar && row.type != EclipseType::kPenumbral && row.umbralMagnitude;
    std::string summary = std::string(TypeName(row.type)) + " " + kind + " eclipse, " +
                          (solar ? "" : umbral ? "umbral " : "penumbral ") + "magnitude " +
                          Format("%.3f", umbral ? *row.umbralMagnitude : row.magnitude);
    // Maps 'a'-'z' to 'A'-'Z' by offset, so "total solar eclipse" starts with "Total".
    summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
    if (here) {
      // The three outcomes are no eclipse at the place, a solar one with its local magnitude, and
      // otherwise the local kind with a note when it is not seen.
      const std::optional<events::EclipseType> type = events::LocalEclipseType(row);
      if (!type) {
        summary += "; none at the place";
      } else if (solar && row.local->magnitude) {
        summary += "; " + LocalTypeName(row) + " at the place" + Format(", magnitude %.3f", *row.local->magnitude);
      } else {
        summary += "; " + LocalTypeName(row) + " at the place" + (row.local->visible ? "" : ", not seen");
      }
    }
    std::string description = "Greatest eclipse " + UtcSecond(greatest) + Format(", gamma %.4f", row.gamma) +
                              ", Saros " + std::to_string(row.saros);
    // An umbral magnitude marks `magnitude` as the penumbral one, so both are named here to avoid
    // confusion.
    if (row.umbralMagnitude) {
      description += Format(", penumbral magnitude %.3f", row.magnitude) +
                     Format(", umbral magnitude %.3f", *row.umbralMagnitude);
    }
    if (row.latitude && row.longitude) {
      description += ", at " + Hemisphere(*row.latitude, 'N', 'S') + " " + Hemisphere(*row.longitude, 'E', 'W');
    }
    if (row.centralDuration) description += ", central phase " + Duration(*row.centralDuration);
    if (row.local && settings.place) {
      const events::LocalCircumstances& local = *row.local;
      description += std::string(". At the place: ") + (local.visible ? "seen" : "not seen");
      // A solar row without a local maximum or magnitude is reported as no eclipse there. A lunar
      // row gets the Moon's altitude instead, since its maximum is the same instant everywhere.
      if (solar && local.maximum && local.magnitude) {
        description += ", maximum " + UtcSecond(UtOf(row, local.maximum->jd)) +
                       Format(", magnitude %.3f", *local.magnitude) +
                       Format(", Sun altitude %.1f", local.maximum->altitude);
      } else if (solar) {
        description += " (no eclipse there)";
      } else if (local.maximum) {
        description += Format(", Moon altitude at greatest eclipse %.1f", local.maximum->altitude);
      }
    }
    calendar.Line("BEGIN:VEVENT");
    // A calendar program recognises an event by its UID. The kind, the second of greatest eclipse
    // and the place make it repeatable, so importing the same export again can update events
    // rather than double them, while another place gives separate ones.
    calendar.Line("UID:" + kind + "-eclipse-" + CalendarTime(greatest) + (here ? "-" + PlaceTag(*settings.place) : "") +
                  "@deskeph");
    // The stamp is the instant of greatest eclipse, so that the same tables give the same file.
    calendar.Line("DTSTAMP:" + CalendarTime(greatest));
    calendar.Line("DTSTART:" + CalendarTime(first));
    calendar.Line("DTEND:" + CalendarTime(last));
    calendar.Text("SUMMARY", summary);
    calendar.Text("DESCRIPTION", description);
    calendar.Line("CATEGORIES:" + kind + "-eclipse");
    // Transparent events do not mark the time as busy in the user's calendar.
    calendar.Line("TRANSP:TRANSPARENT");
    calendar.Line("END:VEVENT");
  }
  // With no rows the loop adds nothing, and the result is a calendar without events.
  return calendar.Finish();
}

}  // namespace deskeph::cli
