// The moon report from the command line: the start, the step and the lines of the request, the
// Moon's rows computed, and the chosen view of them.
#include "cli/ReportRun.h"
#include "reports/MoonDayByDay.h"
#include "views/MoonView.h"

namespace deskeph::cli {

RunResult MoonRun(const RunRequest& request) {
  const shell::InitialValues& values = request.objects.initialValues;
  reports::ReportObjects& objects = request.objects;
  RunResult result;
  result.window = {request.year.span.firstDate, request.year.span.lastDate, "TDT", "span of the tables"};
  const int lines = values.lineCount;
  if (lines < 1) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kNoLines);
    return result;
  }
  const std::vector<reports::MoonDayRow> rows = reports::ComputeMoonDayByDay(
      objects.ephemeris, objects.precessionNutation, objects.places, values.startDate, values.interval, lines);
  if (rows.empty()) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return result;
  }
  result.out = request.options.format == OutputFormat::kCsv ? MoonCsv(rows) : MoonText(rows);
  if (static_cast<int>(rows.size()) < lines) result.status = reports::ReportStatus::EndedAt(ephemeris::SpanSide::kAfter);
  return result;
}

}  // namespace deskeph::cli
