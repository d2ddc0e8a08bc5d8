// Menu key F5: Greenwich apparent and mean, and local apparent sidereal time.
#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The table of the initial values.
ReportStatus SiderealTable(ReportContext& context);

}  // namespace deskeph::reports
