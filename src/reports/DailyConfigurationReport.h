// Menu key F8: the configuration of the Sun, the Moon and the planets for one date.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void DailyConfigurationReport(ReportContext& context);

}  // namespace deskeph::reports
