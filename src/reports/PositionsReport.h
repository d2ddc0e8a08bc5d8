// Menu key F3: apparent, astrometric, heliocentric ecliptic and barycentric positions.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void PositionsReport(ReportContext& context);

}  // namespace deskeph::reports
