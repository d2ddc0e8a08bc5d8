// The views of the transits report: text (one block per transit), csv and iCalendar. They format
// the rows of the transit search and compute nothing.
#pragma once

#include <string>
#include <vector>

#include "views/EclipseViews.h"
#include "events/Transits.h"

namespace deskeph::cli {

// The settings are the eclipses' (window, zone, place).
std::string TransitText(const std::vector<events::TransitRow>& rows, const EclipseViewSettings& settings);
std::string TransitCsv(const std::vector<events::TransitRow>& rows, const EclipseViewSettings& settings);
std::string TransitIcs(const std::vector<events::TransitRow>& rows, const EclipseViewSettings& settings);

// MERCURY or VENUS, as the csv and the events report name the planet.
std::string_view TransitPlanetName(std::int16_t planet);

}  // namespace deskeph::cli
