// Menu key F5: Greenwich apparent and mean, and local apparent sidereal time.
#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The menu's function: the table, then the pause.
void SiderealTimeReport(ReportContext& context);
// The table of the initial values.
ReportStatus SiderealTable(ReportContext& context);

}  // namespace deskeph::reports
