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

// The text: a title, then one block per eclipse, lines of at most 80 columns, LF line ends.
std::string EclipseText(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// The csv table: the header, one row per eclipse, CR LF line ends; the local columns when the
// settings have a place.
std::string EclipseCsv(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// An RFC 5545 calendar with one event per eclipse, CR LF line ends, lines folded at 75 octets.
std::string EclipseIcs(const std::vector<events::EclipseRow>& rows, const EclipseViewSettings& settings);

// The type as the views write it: partial, annular, total, hybrid, penumbral.
std::string_view EclipseTypeName(events::EclipseType type);

// UT as YYYY-MM-DDTHH:MM:SSZ, rounded to the second; for the csv contacts.
std::string UtcSecond(double utJulianDate);

}  // namespace deskeph::cli
