#include "reports/PhysicalEphemerisReport.h"

namespace deskeph::reports {

// Not built yet: the key returns to the menu.
void PhysicalEphemerisReport(ReportContext&) {}

}  // namespace deskeph::reports
