// Menu key F4: illumination and rotation tables of the Moon and the planets.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void PhysicalEphemerisReport(ReportContext& context);

}  // namespace deskeph::reports
