// The menu's F5 and F8: reports that ask nothing, their table and the pause.
#include "menu/ReportDialogs.h"
#include "reports/DailyConfigurationReport.h"
#include "reports/SiderealTimeReport.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

// Shows a report that needs no replies: a views record object is built on the context's sink,
// TellTo is given it with a lambda that runs the report's rows, and the closing pause comes after
// the rows. The daily report first puts its title on the screen.
void SiderealTimeDialog(reports::ReportContext& context) {
  views::SiderealRecords records(context.sink, context.initialValues.longitude);
  TellTo(context, records, [&] { reports::SiderealRows(context); });
  context.sink.EndOfReportPause();
}

void DailyConfigurationDialog(reports::ReportContext& context) {
  static const shell::RecordLayout clearBefore("(/,/,/,/,/,/,/,/,/,/,/,/,/)");
  // Column 1 of a record is carriage control and is not shown, so T26 starts the 31-character
  // title at screen column 25, ending at 55, the middle of an 80-column line.
  static const shell::RecordLayout title("(T26,A)");
  static const shell::RecordLayout clearAfter("(/,/,/,/,/)");
  context.sink.ToScreen(clearBefore);
  context.sink.ToScreen(title, {"* * * Daily Configuration * * *"});
  context.sink.ToScreen(clearAfter);
  views::DailyRecords records(context.sink);
  TellTo(context, records, [&] { reports::DailyRows(context); });
  context.sink.EndOfReportPause();
}

}  // namespace deskeph::menu
