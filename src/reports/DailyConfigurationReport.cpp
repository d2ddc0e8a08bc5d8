#include "reports/DailyConfigurationReport.h"

namespace deskeph::reports {

// Not built yet: the key returns to the menu.
void DailyConfigurationReport(ReportContext&) {}

}  // namespace deskeph::reports
