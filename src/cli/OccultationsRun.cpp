// The occultations and transits reports from the command line: the window and the place of the
// request, the search on the program's objects, and the chosen view of its rows.
#include <algorithm>

#include "cli/OccultationTargets.h"
#include "cli/ReportRun.h"
#include "events/Occultations.h"
#include "events/Transits.h"
#include "views/OccultationViews.h"
#include "views/TransitViews.h"

namespace deskeph::cli {

// An empty list passes, which OccultationsRun takes as both groups. One group outside the two is
// enough to refuse the whole list, and error is written only then.
bool CheckOccultationsOnly(const CommandLineOptions& options, std::string& error) {
  for (const events::EventGroup group : options.onlyGroups) {
    if (group != events::EventGroup::kPlanets && group != events::EventGroup::kStars) {
      error = "--only: the occultations report takes the groups planets and stars";
      return false;
    }
  }
  return true;
}

// Carries the request through settings, targets, search and view, and returns output and status
// together in one result.
RunResult OccultationsRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  EclipseViewSettings settings;
  RunResult result;
  // On failure the result goes back as PhenomenaSettings left it, before any search. On success
  // the settings supply the window and place used below.
  if (!PhenomenaSettings(request, settings, result)) return result;
  reports::ReportObjects& objects = request.objects;
  // --only planets,stars: the events report's groups of those names pick the occulted bodies.
  const auto picked = [&options](events::EventGroup group) {
    // No --only means that every group is picked, so the plain report covers planets and stars
    // alike.
    return options.onlyGroups.empty() ||
           std::find(options.onlyGroups.begin(), options.onlyGroups.end(), group) != options.onlyGroups.end();
  };
  // The default limit of 4.5 applies only when --mag is absent. It affects the stars; planets are
  // listed whatever the limit.
  const std::vector<events::OccultationTarget> targets =
      OccultationTargets(objects.catalog, picked(events::EventGroup::kPlanets), picked(events::EventGroup::kStars),
                         options.magnitudeLimit.value_or(kOccultationMagnitudeLimit));
  const events::OccultationList list = events::FindOccultations(objects.ephemeris, objects.places, targets,
                                                                settings.startUt, settings.endUt, settings.place);
  // Every format other than csv and ics comes out as text here.
  switch (options.format) {
    case OutputFormat::kCsv: result.out = OccultationCsv(list.rows, settings); break;
    case OutputFormat::kIcs: result.out = OccultationIcs(list.rows, settings); break;
    default: result.out = OccultationText(list.rows, settings); break;
  }
  // Set after the output, so a search that stopped at an edge of the span still returns the rows
  // it found.
  result.status = SpanEndStatus(list.endedAtSpanStart, list.endedAtSpanEnd);
  return result;
}

// Takes the same steps as OccultationsRun, but passes no targets and reads neither --only nor
// --mag.
RunResult TransitsRun(const RunRequest& request) {
  EclipseViewSettings settings;
  RunResult result;
  if (!PhenomenaSettings(request, settings, result)) return result;
  reports::ReportObjects& objects = request.objects;
  const events::TransitList list =
      events::FindTransits(objects.ephemeris, objects.places, settings.startUt, settings.endUt, settings.place);
  switch (request.options.format) {
    case OutputFormat::kCsv: result.out = TransitCsv(list.rows, settings); break;
    case OutputFormat::kIcs: result.out = TransitIcs(list.rows, settings); break;
    default: result.out = TransitText(list.rows, settings); break;
  }
  // Both edge flags are handed over, since the window may reach past either end of the span.
  result.status = SpanEndStatus(list.endedAtSpanStart, list.endedAtSpanEnd);
  return result;
}

}  // namespace deskeph::cli
