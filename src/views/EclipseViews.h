// The views of the eclipses report: text (one block per eclipse), csv and iCalendar. They format
// the rows the eclipse search computed and compute nothing themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/Geometry.h"
#include "events/Eclipses.h"

namespace deskeph::cli {

// What the views say besides the rows: the window (UT Julian dates), the zone of the text's times
// (hours, zone time minus UT) and the observer's place, when one was given.
struct EclipseViewSettings {
  double startUt = 0.0;
  double endUt = 0.0;
  int zone = 0;
  std::optional<ephemeris::GeodeticPlace> place;
};

// The heading of a text of phenomena: "TITLE from ... to ... UT", the zone and the place.
std::string PhenomenaHeading(std::string_view title, const EclipseViewSettings& settings);

// The text: a title, then one block per eclipse, lines of at most 80 columns, LF line ends.
std::string EclipseText(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// The csv table: the header, one row per eclipse, CR LF line ends; the local columns when the
// settings have a place.
std::string EclipseCsv(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// An RFC 5545 calendar with one event per eclipse, CR LF line ends, lines folded at 75 octets.
std::string EclipseIcs(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// The type as the views write it: partial, annular, total, hybrid, penumbral.
std::string_view EclipseTypeName(events::EclipseType type);

// A UT Julian date in the zone (hours, zone time minus UT) as "2024 Apr  8 18:17:21", or to the
// minute as "2024 Apr  8 18:17"; for the texts of the phenomena.
std::string ZoneTime(double ut, int zone, bool seconds);

// iCalendar's UTC form of a UT Julian date, 20240408T181721Z, and a TEXT value escaped.
std::string CalendarTime(double ut);
std::string CalendarText(std::string_view text);

// One number in a printf format ("%.4f"), and degrees with a hemisphere letter ("25.29 N",
// "104.14 W"): for the texts of the phenomena.
std::string Format(const char* format, double value);
std::string Hemisphere(double degrees, char positive, char negative);

// A line of a text of phenomena: the label after two spaces, padded to `width` columns, the zone
// time to the second, then two spaces and `rest` when there is any; LF at the end.
std::string ContactLine(std::string_view label, int width, double ut, int zone, const std::string& rest);

// UT as YYYY-MM-DDTHH:MM:SSZ, rounded to the second; for the csv contacts.
std::string UtcSecond(double utJulianDate);

}  // namespace deskeph::cli
