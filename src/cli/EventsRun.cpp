// The events report from the command line: the window of the request, the phenomena searched in
// it, and the chosen view of their rows.
#include <cmath>
#include <vector>

#include "catalog/ZodiacStars.h"
#include "cli/OccultationTargets.h"
#include "cli/ReportRun.h"
#include "ephemeris/DayNumber.h"
#include "events/Phenomena.h"
#include "platform/CodePage437.h"
#include "reports/PhysicalEphemeris.h"
#include "views/EventsViews.h"

namespace deskeph::cli {

using events::PhenomenonRow;

RunResult EventsRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  const ephemeris::YearEphemeris& year = request.year;
  const double dayT = year.deltaT / 86400.0;
  const double yearStart = static_cast<double>(ephemeris::JulianDayNumber(year.year, 1, 1)) - 0.5;
  const double yearEnd = static_cast<double>(ephemeris::JulianDayNumber(year.year + 1, 1, 1)) - 0.5;
  // The window is the span's dates as --version gives them, taken in UT; the search finds what
  // the tables can bracket inside it.
  const double firstUt = year.span.firstDate;
  const double lastUt = year.span.lastDate;
  RunResult result;
  result.window = {firstUt, lastUt, "UT", "span of the tables"};
  const double start = options.startDate.value_or(yearStart);
  if (!(start >= firstUt && start < lastUt)) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return result;
  }
  // Without --days the window runs to the end of the tables' year, or when the start is past
  // that, to the end of the span.
  double end = options.days ? start + *options.days : start < yearEnd ? yearEnd : lastUt;
  bool endedEarly = false;
  if (end > lastUt) {
    end = lastUt;
    endedEarly = true;
  }

  // Every group, the eclipses with them (the search's own default leaves them out).
  events::EventGroups groups;
  groups.on[static_cast<int>(events::EventGroup::kEclipses)] = true;
  groups.on[static_cast<int>(events::EventGroup::kOccultations)] = true;
  groups.on[static_cast<int>(events::EventGroup::kTransits)] = true;
  if (!options.onlyGroups.empty()) {
    for (bool& on : groups.on) on = false;
    for (events::EventGroup group : options.onlyGroups) groups.on[static_cast<int>(group)] = true;
  }

  reports::ReportObjects& objects = request.objects;
  groups.occultationTargets = OccultationTargets(objects.catalog, true, true, kFirstMagnitude);
  const auto stars = catalog::ZodiacStars();
  groups.zodiacStars.assign(stars.begin(), stars.end());
  const std::vector<PhenomenonRow> rows =
      events::FindPhenomena(objects.places, objects.ephemeris, start + dayT, end + dayT, groups,
                            [&objects](std::int16_t body, double jd) {
                              return reports::PhysicalMagnitude(objects.ephemeris, objects.precessionNutation, jd,
                                                                body);
                            });

  const EventsHeading heading{year.year, start, end, year.deltaT, request.zone};
  switch (options.format) {
    case OutputFormat::kCsv: result.out = EventsCsv(rows, heading); break;
    case OutputFormat::kIcs: result.out = EventsIcs(rows, heading); break;
    default: result.out = EventsText(rows, heading, platform::ScreenCharsetOfLocale()); break;
  }
  if (endedEarly) result.status = reports::ReportStatus::EndedAt(ephemeris::SpanSide::kAfter);
  return result;
}

}  // namespace deskeph::cli
