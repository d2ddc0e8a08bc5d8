// The menu's F5 and F8: reports that ask nothing, their table and the pause.
#include "menu/ReportDialogs.h"
#include "reports/DailyConfigurationReport.h"
#include "reports/SiderealTimeReport.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

void SiderealTimeDialog(reports::ReportContext& context) {
  views::SiderealRecords records(context.sink, context.initialValues.longitude);
  TellTo(context, records, [&] { reports::SiderealRows(context); });
  context.sink.EndOfReportPause();
}

void DailyConfigurationDialog(reports::ReportContext& context) {
  reports::DailyTable(context);
  context.sink.EndOfReportPause();
}

}  // namespace deskeph::menu
