// Menu key F4: illumination and rotation tables of the Moon and the planets.
#pragma once

#include <optional>

#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The menu's F4: the object and table dialog, then the table.
void PhysicalEphemerisReport(ReportContext& context);

// The object, and the table of it: illumination, or rotation.
struct PhysicalRequest {
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  bool illumination = true;
};

// Why no physical ephemeris is given of this object, if none is.
std::optional<Refusal> PhysicalRefusal(catalog::ObjectCode code);

// The table of the initial values' dates.
ReportStatus PhysicalTable(ReportContext& context, const PhysicalRequest& request);

}  // namespace deskeph::reports
