// Menu key F6: daily rise, transit and set times, and twilight for the Sun.
#pragma once

#include <optional>

#include "catalog/CatalogMemory.h"
#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The object as the lookup found it.
struct RiseSetRequest {
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
};

// Why no table is given of the object, if none is.
std::optional<Refusal> RiseSetRefusal(const catalog::CatalogMemory& catalog, catalog::ObjectCode code);

// The days of the initial values, told to the context's row observer: every computed day a row
// (views/MenuRecords.h writes the tabulated ones, and the twilight table of the days).
// completed: every day was computed, so that the twilight table may follow.
ReportStatus RiseSetRows(ReportContext& context, const RiseSetRequest& request, bool& completed);

}  // namespace deskeph::reports
