// Menu key F6: daily rise, transit and set times, and twilight for the Sun.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void RiseSetReport(ReportContext& context);

}  // namespace deskeph::reports
