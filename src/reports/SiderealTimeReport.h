// Menu key F5: Greenwich apparent and mean, and local apparent sidereal time.
#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The rows of the initial values' dates, told to the context's row observer (views/MenuRecords.h
// writes them as the menu's table).
ReportStatus SiderealRows(ReportContext& context);

}  // namespace deskeph::reports
