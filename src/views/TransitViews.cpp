/*
 * Formats the found transits as a readable report, a csv table or an iCalendar file. The three
 * writers are independent of each other and share only the small helpers in the unnamed namespace.
 * Row times are in dynamical time, so each passes through UtOf with its own row's deltaT before it
 * is written as UT; the csv's first column alone stays in TDT. Contacts are optional, and details
 * for a place need both a place in the settings and local results in the row.
 */
#include "views/TransitViews.h"

#include "views/CsvTable.h"
#include "views/IcsCalendar.h"
#include "views/EventsViews.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::cli {

namespace {

using events::Horizon;
using events::TransitInstant;
using events::TransitRow;

// deltaT is in seconds and the dates are in days, hence 86400: a deltaT of 69.12 s moves the date
// back by 0.0008 day. One deltaT serves all instants of a row, the local ones included.
double UtOf(const TransitRow& row, double tdt) { return tdt - row.deltaT / 86400.0; }

std::string Title(std::int16_t planet) { return planet == ephemeris::kVenus ? "Venus" : "Mercury"; }

// Indexed by contact number from zero, so the order must match the contacts arrays. The numerals
// are padded to four columns to line up the words.
constexpr const char* kContactLabels[events::kTransitContactCount] = {
    "I   external ingress", "II  internal ingress", "III internal egress", "IV  external egress"};

std::string SunText(const TransitInstant& at) {
  return Format("Sun %5.1f", at.sunAltitude) + (at.horizon == Horizon::kBelow ? " below horizon" : "");
}

// A contact that does not occur becomes an empty string, so its csv column stays in place with
// nothing in it.
std::string Field(const TransitRow& row, const std::optional<double>& tdt) {
  return tdt ? UtcSecond(UtOf(row, *tdt)) : std::string();
}

std::string Field(const TransitRow& row, const std::optional<TransitInstant>& at) {
  return at ? UtcSecond(UtOf(row, at->jd)) : std::string();
}

}  // namespace

std::string_view TransitPlanetName(std::int16_t planet) { return planet == ephemeris::kVenus ? "VENUS" : "MERCURY"; }

std::string TransitText(const std::vector<TransitRow>& rows, const EclipseViewSettings& settings) {
  std::string text = PhenomenaHeading("Transits of Mercury and Venus", settings);
  if (rows.empty()) text += "\nNo transit in this window.\n";
  const int zone = settings.zone;
  for (const TransitRow& row : rows) {
    text += "\n" + ZoneTime(UtOf(row, row.jd), zone, false) + "  Transit of " + Title(row.planet) + "\n";
    text += ContactLine("Greatest transit", 22, UtOf(row, row.jd), zone, Format("least separation %6.1f\"", row.leastSeparation));
    // Missing contacts get no line; a grazing transit, for instance, has no internal ones.
    for (int i = 0; i < events::kTransitContactCount; ++i) {
      if (row.contacts[i]) text += ContactLine(kContactLabels[i], 22, UtOf(row, *row.contacts[i]), zone, "");
    }
    // Three cases meet here: without a place the block ends silently, with a place but no local
    // results it ends with a note, and with both it goes on. The continue guarantees that
    // row.local holds a value below.
    if (!settings.place || !row.local) {
      if (settings.place) text += "  At the place: no transit (the planet passes off the Sun's disc)\n";
      continue;
    }
    const events::TransitLocal& local = *row.local;
    // One instant with the Sun above the horizon is enough for "seen", be it the greatest transit
    // or any contact that exists. Missing contacts are passed over.
    bool seen = local.greatest.horizon == Horizon::kAbove;
    for (const auto& contact : local.contacts) seen = seen || (contact && contact->horizon == Horizon::kAbove);
    text += std::string("  At the place: ") + (seen ? "seen" : "not seen (the Sun is below the horizon)") + "\n";
    for (int i = 0; i < events::kTransitContactCount; ++i) {
      // Index 2 is contact III, so the greatest transit is printed between II and III, in time
      // order. It stands ahead of the contact test and is therefore printed even when III is
      // missing.
      if (i == 2) {
        text += ContactLine("Greatest transit", 22, UtOf(row, local.greatest.jd), zone,
                     SunText(local.greatest) + Format("  separation %6.1f\"", local.leastSeparation));
      }
      if (local.contacts[i]) {
        text += ContactLine(kContactLabels[i], 22, UtOf(row, local.contacts[i]->jd), zone, SunText(*local.contacts[i]));
      }
    }
  }
  return text;
}

// Rows have 8 columns without a place and 14 with one; a column added to the header needs its
// counterpart in both branches of the loop below.
std::string TransitCsv(const std::vector<TransitRow>& rows, const EclipseViewSettings& settings) {
  std::string text = "julian_date_tdt,date_time_ut,planet,least_separation_arcsec,c1,c2,c3,c4";
  if (settings.place) text += ",local_c1,local_c2,local_max,local_c3,local_c4,local_sun_altitude_max";
  text += "\r\n";
  for (const TransitRow& row : rows) {
    std::string line = CsvNumber(row.jd) + "," + UtcSecond(UtOf(row, row.jd)) + "," +
                       std::string(TransitPlanetName(row.planet)) + "," + CsvNumber(row.leastSeparation);
    for (const auto& contact : row.contacts) line += "," + Field(row, contact);
    if (settings.place) {
      if (row.local) {
        const events::TransitLocal& local = *row.local;
        line += "," + Field(row, local.contacts[0]) + "," + Field(row, local.contacts[1]) + "," +
                UtcSecond(UtOf(row, local.greatest.jd)) + "," + Field(row, local.contacts[2]) + "," +
                Field(row, local.contacts[3]) + "," + CsvNumber(local.greatest.sunAltitude);
      } else {
        // Six commas give six empty fields, one for each local column, so the row keeps the
        // header's width.
        line += ",,,,,,";
      }
    }
    text += line + "\r\n";
  }
  return text;
}

std::string TransitIcs(const std::vector<TransitRow>& rows, const EclipseViewSettings& settings) {
  IcsCalendar calendar;
  for (const TransitRow& row : rows) {
    const double greatest = UtOf(row, row.jd);
    std::string description =
        "Greatest transit " + UtcSecond(greatest) + Format(", least separation %.1f arcseconds", row.leastSeparation);
    if (settings.place && row.local) {
      description += ". At the place: greatest " + UtcSecond(UtOf(row, row.local->greatest.jd)) +
                     Format(", Sun altitude %.1f", row.local->greatest.sunAltitude);
    } else if (settings.place) {
      description += ". At the place: no transit";
    }
    calendar.Line("BEGIN:VEVENT");
    // The identifier comes from the planet and the time of greatest transit, so exporting the same
    // row again names the same event. DTSTAMP uses that time too, not the clock, which keeps the
    // output dependent on the rows and settings alone.
    calendar.Line("UID:transit-" + std::string(TransitPlanetName(row.planet)) + "-" + CalendarTime(greatest) + "@deskeph");
    calendar.Line("DTSTAMP:" + CalendarTime(greatest));
    calendar.Line("DTSTART:" + CalendarTime(UtOf(row, row.contacts[0].value_or(row.jd))));
    calendar.Line("DTEND:" + CalendarTime(UtOf(row, row.contacts[3].value_or(row.jd))));
    calendar.Text("SUMMARY", "Transit of " + Title(row.planet));
    calendar.Text("DESCRIPTION", description);
    calendar.Line("CATEGORIES:transit");
    // Marks the event as not occupying the user's time, so calendars do not show it as busy.
    calendar.Line("TRANSP:TRANSPARENT");
    calendar.Line("END:VEVENT");
  }
  return calendar.Finish();
}

}  // namespace deskeph::cli
