/*
 * Writes the rows of an occultation search as text blocks, csv lines or calendar events. The rows
 * carry TDT Julian dates, and each output passes them through UtOf before printing; the text then
 * shows zone time, while the csv and the calendar stay in UT. Circumstances at a place appear when
 * the settings have a place and the row has local data, and a contact that did not happen is an
 * empty optional. The small naming functions give the three outputs the same words.
 */
#include "views/OccultationViews.h"

#include <cmath>

#include "views/CsvTable.h"
#include "views/IcsCalendar.h"
#include "views/EventsViews.h"

namespace deskeph::cli {

namespace {

using events::LocalOccultationType;
using events::LocalVisibility;
using events::OccultationInstant;
using events::OccultationRow;

double UtOf(const OccultationRow& row, double tdt) { return tdt - row.deltaT / 86400.0; }

// With contact false the position angle and the limb are left out; the instant of greatest
// occultation is printed that way.
std::string InstantText(const OccultationInstant& at, bool contact) {
  std::string text = Format("Moon %5.1f", at.moonAltitude) + Format("  Sun %5.1f", at.sunAltitude);
  if (contact) text += Format("  PA %5.1f ", at.positionAngle) + std::string(LimbName(at.limb));
  return text;
}

// A missing time gives an empty csv field, so the columns after it keep their places.
std::string Field(const OccultationRow& row, const std::optional<double>& tdt) {
  return tdt ? UtcSecond(UtOf(row, *tdt)) : std::string();
}

std::string Field(const OccultationRow& row, const std::optional<OccultationInstant>& at) {
  return at ? UtcSecond(UtOf(row, at->jd)) : std::string();
}

// Phrases for readers, used in the text and the calendar; the csv takes its fixed words from
// VisibilityName instead.
std::string VisibilityWords(LocalVisibility visible) {
  switch (visible) {
    case LocalVisibility::kYes: return "seen";
    case LocalVisibility::kDaylight: return "in daylight";
    case LocalVisibility::kBelowHorizon: return "the Moon below the horizon";
    case LocalVisibility::kNo: return "nothing hidden";
  }
  // Reached only by a value outside the four cases; there is no default label, so a compiler can
  // warn when an enumerator is added and not handled.
  return {};
}

}  // namespace

// Any type other than kTotal reads as partial, so a new enumerator would need its own branch here.
std::string_view OccultationTypeName(events::OccultationType type) {
  return type == events::OccultationType::kTotal ? "total" : "partial";
}

std::string_view LocalTypeName(LocalOccultationType type) {
  switch (type) {
    case LocalOccultationType::kTotal: return "total";
    case LocalOccultationType::kPartial: return "partial";
    case LocalOccultationType::kGraze: return "graze";
    case LocalOccultationType::kNone: return "none";
  }
  return {};
}

std::string_view VisibilityName(LocalVisibility visible) {
  switch (visible) {
    case LocalVisibility::kYes: return "yes";
    case LocalVisibility::kDaylight: return "daylight";
    case LocalVisibility::kBelowHorizon: return "below-horizon";
    case LocalVisibility::kNo: return "no";
  }
  return {};
}

std::string_view LimbName(events::Limb limb) { return limb == events::Limb::kBright ? "bright" : "dark"; }

// Rows are printed in the order given, each as a block after a blank line; an empty list still
// gets the heading and a sentence saying so.
std::string OccultationText(const std::vector<OccultationRow>& rows, const EclipseViewSettings& settings) {
  std::string text = PhenomenaHeading("Occultations by the Moon", settings);
  if (rows.empty()) text += "\nNo occultation in this window.\n";
  const int zone = settings.zone;
  for (const OccultationRow& row : rows) {
    text += "\n" + ZoneTime(UtOf(row, row.jd), zone, false) + "  Occultation of " + row.target.name + ", " +
            std::string(OccultationTypeName(row.type)) + "\n";
    text += ContactLine("Greatest occultation", 22, UtOf(row, row.jd), zone,
                 Format("least distance %7.4f", row.leastDistance) + (row.central ? " central" : ""));
    // Both labels are 20 characters long and two blanks follow, which makes the 22 that the
    // contact lines of this block are given as label width.
    text += "  " + std::string(row.central ? "On the axis at      " : "Nearest the axis at ") + "  " +
            Hemisphere(row.latitude, 'N', 'S') + " " + Hemisphere(row.longitude, 'E', 'W') + "\n";
    if (row.begin) text += ContactLine("Begins on the Earth", 22, UtOf(row, *row.begin), zone, "");
    if (row.end) text += ContactLine("Ends on the Earth", 22, UtOf(row, *row.end), zone, "");
    // Without a place, or without local data for it, the block ends after the lines for the whole
    // Earth.
    if (!settings.place || !row.local) continue;
    const events::OccultationLocal& local = *row.local;
    if (local.type == LocalOccultationType::kNone) {
      // limbDistance is in arcseconds and is shown here in arcminutes: 90 gives 1.5'. The line for
      // the greatest instant below prints it in arcseconds.
      text += "  At the place: no occultation (the body passes" + Format(" %.1f' from the limb)\n", local.limbDistance / 60.0);
      continue;
    }
    text += "  At the place: " + std::string(LocalTypeName(local.type)) + ", " + VisibilityWords(local.visible) + "\n";
    // The entries hold references to the optionals of this row, not copies, so the array must not
    // outlive the loop pass. Their order is the order of time.
    const struct {
      const char* label;
      const std::optional<OccultationInstant>& at;
    } contacts[] = {{"Disappearance", local.disappearance}, {"Second contact", local.second},
                    {"Third contact", local.third}, {"Reappearance", local.reappearance}};
    for (int i = 0; i < 4; ++i) {
      // The greatest instant is put in before the third contact. With no second and third contact
      // the lines read disappearance, greatest, reappearance.
      if (i == 2) {
        text += ContactLine("Greatest", 15, UtOf(row, local.greatest.jd), zone,
                     InstantText(local.greatest, false) + Format("  limb %+.1f\"", local.limbDistance));
      }
      if (contacts[i].at) {
        text += ContactLine(contacts[i].label, 15, UtOf(row, contacts[i].at->jd), zone, InstantText(*contacts[i].at, true));
      }
    }
  }
  return text;
}

std::string OccultationCsv(const std::vector<OccultationRow>& rows, const EclipseViewSettings& settings) {
  std::string text = "julian_date_tdt,date_time_ut,body,type,least_distance,latitude,longitude,begin_ut,end_ut";
  // The local columns exist only when a place is set; the header and both branches in the loop
  // must agree on their number and order.
  if (settings.place) {
    text += ",local_type,local_visible,local_disappearance,local_reappearance,local_moon_altitude,"
            "local_sun_altitude,local_position_angle_d,local_position_angle_r,local_limb_d,local_limb_r";
  }
  text += "\r\n";
  for (const OccultationRow& row : rows) {
    std::string line = CsvNumber(row.jd) + "," + UtcSecond(UtOf(row, row.jd)) + "," + CsvField(row.target.name) + "," +
                       std::string(OccultationTypeName(row.type)) + "," + CsvNumber(row.leastDistance) + "," +
                       CsvNumber(row.latitude) + "," + CsvNumber(row.longitude) + "," + Field(row, row.begin) + "," +
                       Field(row, row.end);
    if (settings.place && row.local) {
      const events::OccultationLocal& local = *row.local;
      // When nothing is occulted at the place, the altitudes are left blank. The position angles
      // and limbs depend instead on whether their own contact exists.
      const bool none = local.type == LocalOccultationType::kNone;
      line += "," + std::string(LocalTypeName(local.type)) + "," + std::string(VisibilityName(local.visible)) + "," +
              Field(row, local.disappearance) + "," + Field(row, local.reappearance) + "," +
              (none ? "" : CsvNumber(local.greatest.moonAltitude)) + "," +
              (none ? "" : CsvNumber(local.greatest.sunAltitude)) + "," +
              (local.disappearance ? CsvNumber(local.disappearance->positionAngle) : "") + "," +
              (local.reappearance ? CsvNumber(local.reappearance->positionAngle) : "") + "," +
              (local.disappearance ? std::string(LimbName(local.disappearance->limb)) : "") + "," +
              (local.reappearance ? std::string(LimbName(local.reappearance->limb)) : "");
    } else if (settings.place) {
      // A place is set but this row has no local data: commas alone fill the local columns, so the
      // row stays as wide as the header.
      line += ",,,,,,,,,,";
    }
    text += line + "\r\n";
  }
  return text;
}

std::string OccultationIcs(const std::vector<OccultationRow>& rows, const EclipseViewSettings& settings) {
  IcsCalendar calendar;
  for (const OccultationRow& row : rows) {
    const double greatest = UtOf(row, row.jd);
    // The event spans the occultation on the Earth as a whole; where a limit is missing, the
    // greatest instant stands in for it, and with both missing the event has no length.
    double first = UtOf(row, row.begin.value_or(row.jd)), last = UtOf(row, row.end.value_or(row.jd));
    std::string description = "Greatest occultation " + UtcSecond(greatest) +
                              Format(", least distance %.4f Earth radii", row.leastDistance) + ", " +
                              (row.central ? "on the axis at " : "nearest the axis at ") +
                              Hemisphere(row.latitude, 'N', 'S') + " " + Hemisphere(row.longitude, 'E', 'W');
    if (settings.place && row.local) {
      const events::OccultationLocal& local = *row.local;
      description += ". At the place: " + std::string(LocalTypeName(local.type));
      if (local.type != LocalOccultationType::kNone) description += ", " + VisibilityWords(local.visible);
      // A contact at the place replaces the matching end of the event, so the calendar shows the
      // span for the observer. Each end is replaced by itself: with only a disappearance, the end
      // stays that of the whole Earth.
      if (local.disappearance) {
        first = UtOf(row, local.disappearance->jd);
        description += ", disappearance " + UtcSecond(first);
      }
      if (local.reappearance) {
        last = UtOf(row, local.reappearance->jd);
        description += ", reappearance " + UtcSecond(last);
      }
    }
    calendar.Line("BEGIN:VEVENT");
    // The time of greatest occultation and the code of the body form the identifier, so two bodies
    // hidden at the same second stay apart and the same rows give the same identifiers again.
    calendar.Line("UID:occultation-" + CalendarTime(greatest) + "-" + std::to_string(row.target.code) + "@deskeph");
    // The stamp is taken from the event and not from the clock, so equal rows give equal output.
    calendar.Line("DTSTAMP:" + CalendarTime(greatest));
    calendar.Line("DTSTART:" + CalendarTime(first));
    calendar.Line("DTEND:" + CalendarTime(last));
    // Summary and description go through Text because they hold commas, which must be escaped in a
    // text value; the other lines are already in their form.
    calendar.Text("SUMMARY",
                  "Occultation of " + row.target.name + " by the Moon, " + std::string(OccultationTypeName(row.type)));
    calendar.Text("DESCRIPTION", description);
    calendar.Line("CATEGORIES:occultation");
    // Marks the event as not taking up time, so calendars do not show the observer as busy.
    calendar.Line("TRANSP:TRANSPARENT");
    calendar.Line("END:VEVENT");
  }
  return calendar.Finish();
}

}  // namespace deskeph::cli
