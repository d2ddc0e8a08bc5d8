#include "reports/RiseSetReport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "ephemeris/Geometry.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

namespace {

// The row of a computed day.
RiseSetRow RiseSetRowOf(int dayNumber, const DayEvents& events, bool tabulated, bool transitOnly) {
  RiseSetRow row;
  row.dayNumber = dayNumber;
  row.tabulated = tabulated;
  row.transitOnly = transitOnly;
  row.events = events;
  return row;
}

}  // namespace

std::optional<Refusal> RiseSetRefusal(const catalog::CatalogMemory& catalog, catalog::ObjectCode code) {
  if (code == catalog::kObjectNotFound) return Refusal::kNameNotFound;
  if (!catalog::ObjectGivesPlace(catalog, code)) return Refusal::kUncomputableRecord;
  return std::nullopt;
}

ReportStatus RiseSetRows(ReportContext& context, const RiseSetRequest& request, bool& completed) {
  shell::ReportSink& sink = context.sink;
  sink.spanEdge.reset();
  const catalog::ObjectCode code = request.code;

  const double firstDate = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  // The step is always one day; it is converted all the same, as every report converts a step
  // right after its start date, so that the conversion state is what the next report expects.
  context.dates.ConvertEnteredDate(1.0);
  // The longitude into -180..180 degrees, as the heading shows it.
  const double longitude = ephemeris::ReduceLongitude(context.initialValues.longitude);
  const std::int16_t zone = context.initialValues.timeZone;
  RiseSetComputation computation(context.ephemeris, context.places);
  computation.StartRiseSet(code, context.initialValues.latitude, longitude, zone, firstDate);

  context.Tell(TableStart{TableKind::kRiseSet, code, false});

  // Two days more than the lines: the first two are computed but not printed. The run is not
  // capped: the stored ephemeris ends every run after about 400 days, so the tables stay small.
  const int lineCount = context.initialValues.lineCount;
  // East of Greenwich the local transit follows the day's ephemeris transit, so the day before
  // the first row gets its transit printed as well, just before the first row.
  const bool east = computation.longitudeFraction() > 0.5;
  RiseSetRow secondDay;
  bool secondDayTold = true;
  const std::int16_t status =
      RunRiseSetDays(computation, lineCount, [&](int dayNumber, const DayEvents& events) {
        const RiseSetRow row = RiseSetRowOf(dayNumber, events, dayNumber > kDaysBeforeFirstRow, false);
        if (dayNumber == kDaysBeforeFirstRow && east) {
          secondDay = RiseSetRowOf(dayNumber, events, true, true);
          secondDayTold = false;
        } else if (dayNumber == kDaysBeforeFirstRow + 1 && !secondDayTold) {
          context.Tell(secondDay);
          secondDayTold = true;
        }
        if (dayNumber != kDaysBeforeFirstRow || !east) context.Tell(row);
      });
  // A run that ended before the first row: the second day is still a computed day.
  if (!secondDayTold) {
    secondDay.tabulated = false;
    secondDay.transitOnly = false;
    context.Tell(secondDay);
  }
  completed = status == 0;
  // A day the ephemeris refused has told the sink its side of the span.
  return completed || sink.spanEdge ? StatusOfRun(sink) : ReportStatus::EndedAt(ephemeris::SpanSide::kAfter);
}

}  // namespace deskeph::reports
