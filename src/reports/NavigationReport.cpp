#include "reports/NavigationReport.h"

namespace deskeph::reports {

// Not built yet: the key returns to the menu.
void NavigationReport(ReportContext&) {}

}  // namespace deskeph::reports
