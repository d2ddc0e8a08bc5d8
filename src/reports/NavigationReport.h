// Menu key F7: sight reduction for celestial navigation at an assumed position.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void NavigationReport(ReportContext& context);

}  // namespace deskeph::reports
