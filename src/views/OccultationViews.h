// The views of the occultations report: text (one block per occultation), csv and iCalendar.
// They format the rows of the occultation search and compute nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/EclipseViews.h"
#include "events/Occultations.h"

namespace deskeph::cli {

// The settings are the eclipses' (window, zone, place).
std::string OccultationText(const std::vector<events::OccultationRow>& rows, const EclipseViewSettings& settings);
std::string OccultationCsv(const std::vector<events::OccultationRow>& rows, const EclipseViewSettings& settings);
std::string OccultationIcs(const std::vector<events::OccultationRow>& rows, const EclipseViewSettings& settings);

// The words of the views: total, partial; total, partial, graze, none; yes, daylight,
// below-horizon, no; bright, dark.
std::string_view OccultationTypeName(events::OccultationType type);
std::string_view LocalTypeName(events::LocalOccultationType type);
std::string_view VisibilityName(events::LocalVisibility visible);
std::string_view LimbName(events::Limb limb);

}  // namespace deskeph::cli
