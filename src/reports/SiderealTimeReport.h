// Menu key F5: Greenwich apparent and mean, and local apparent sidereal time.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void SiderealTimeReport(ReportContext& context);

}  // namespace deskeph::reports
