// The events report from the command line: the window of the request, the phenomena searched in
// it, and the chosen view of their rows.
#include <vector>

#include "catalog/ZodiacStars.h"
#include "cli/OccultationTargets.h"
#include "cli/ReportRun.h"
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
  RunResult result;
  double start = 0.0, end = 0.0;
  if (!PhenomenaWindow(request, start, end, result)) return result;
  // A window that ends past the span is cut there, and the table ends early.
  bool endedEarly = false;
  if (end > year.span.lastDate) {
    end = year.span.lastDate;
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
