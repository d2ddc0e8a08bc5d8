// Menu key F4: illumination and rotation tables of the Moon and the planets.
#pragma once

#include <optional>

#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The object, and the table of it: illumination, or rotation.
struct PhysicalRequest {
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  bool illumination = true;
};

// Why no physical ephemeris is given of this object, if none is.
std::optional<Refusal> PhysicalRefusal(catalog::ObjectCode code);

// The rows of the initial values' dates, told to the context's row observer.
ReportStatus PhysicalRows(ReportContext& context, const PhysicalRequest& request);
// The same from its first date and step as already converted (the menu converts them before
// it asks which table).
ReportStatus PhysicalRowsFrom(ReportContext& context, const PhysicalRequest& request, double jd, double step);

}  // namespace deskeph::reports
