// The menu's report functions: each asks what its report needs (keys, the object name, the table
// choice), shows a refusal in the menu's words, runs the report's table function and ends with
// the pause. The tables themselves are in reports/.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::menu {

void PositionsDialog(reports::ReportContext& context);           // F3
void PhysicalEphemerisDialog(reports::ReportContext& context);   // F4
void SiderealTimeDialog(reports::ReportContext& context);        // F5
void RiseSetDialog(reports::ReportContext& context);             // F6
void NavigationDialog(reports::ReportContext& context);          // F7
void DailyConfigurationDialog(reports::ReportContext& context);  // F8

// Runs a report's rows with the observer as the context's row observer.
template <typename Run>
void TellTo(reports::ReportContext& context, reports::RowObserver& observer, Run run) {
  reports::RowObserver* before = context.rows;
  context.rows = &observer;
  run();
  context.rows = before;
}

}  // namespace deskeph::menu
