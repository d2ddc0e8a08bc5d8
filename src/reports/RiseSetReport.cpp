#include "reports/RiseSetReport.h"

namespace deskeph::reports {

// Not built yet: the key returns to the menu.
void RiseSetReport(ReportContext&) {}

}  // namespace deskeph::reports
