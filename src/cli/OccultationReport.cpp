/*
 * Runs the searches for occultations by the Moon and for transits over a time window, and writes
 * the events found as text, csv or ics. Both runs take the same path: the options become view
 * settings, ReportWindow fills in the start and end, a session is built on the year's ephemeris,
 * the search runs, and one view formats its rows. The occultation search also needs a target list,
 * drawn from the planets and the catalog stars. A search that met an end of the ephemeris span
 * still delivers its rows, with a message and a status of its own.
 */
#include "cli/OccultationReport.h"

#include <algorithm>

#include "cli/AnsweringConsole.h"
#include "cli/CommandLineRun.h"
#include "cli/EclipseReport.h"
#include "cli/OccultationViews.h"
#include "cli/TransitViews.h"
#include "catalog/CatalogStar.h"
#include "catalog/ObjectLookup.h"
#include "events/Transits.h"
#include "reports/Session.h"

namespace deskeph::cli {

namespace {

// The settings of the views (the eclipses'), from the window and the options.
EclipseViewSettings SettingsOf(const CommandLineOptions& options) {
  EclipseViewSettings settings;
  settings.zone = options.timeZone.value_or(0);
  // The place is set only when both coordinates are given; otherwise it keeps its default and a
  // height alone has no effect. The start and end are left for ReportWindow to fill.
  if (options.latitude && options.longitude) {
    settings.place = ephemeris::GeodeticPlace{*options.latitude, *options.longitude, options.height.value_or(0.0)};
  }
  return settings;
}

// Turns the two span flags of a search into a message and a status. When both are set, only the
// message for the start is written.
int EndStatus(bool atStart, bool atEnd, std::string& errors) {
  if (!atStart && !atEnd) return kExitDone;
  errors += atStart ? "deskeph: Julian Date before first allowed date.\n" : "deskeph: Julian Date after last allowed date.\n";
  return kExitEndedEarly;
}

}  // namespace

std::vector<events::OccultationTarget> OccultationTargets(const catalog::CatalogMemory& catalog, bool planets,
                                                          bool stars, double magnitudeLimit) {
  std::vector<events::OccultationTarget> targets;
  if (planets) {
    for (const catalog::BodyName& body : catalog::bodyNames) {
      // The name table is filtered by code, keeping Mercury to Neptune without the Earth, from
      // which the occultations are seen.
      if (body.code < ephemeris::kMercury || body.code > ephemeris::kNeptune || body.code == ephemeris::kEarth) continue;
      targets.push_back({body.code, catalog::NameText(body.name), 0.0});
    }
    // Puts the planets in code order, whatever the order of the name table. The stars are appended
    // afterwards and so stay in slot order.
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
  }
  if (stars) {
    // Slots count from 1, so the last one in use is included.
    for (int slot = 1; slot <= catalog.SlotsInUse(); ++slot) {
      const catalog::CatalogStar& star = catalog.Slot(slot);
      // The limit itself is excluded: with 4.5, a star of 4.50 is left out and one of 4.49 is
      // kept. Written as a negation, the test also drops a magnitude that is NaN.
      if (!(star.magnitude < magnitudeLimit)) continue;
      std::string name = catalog::NameText(star.name2);
      if (name.empty()) name = catalog::NameText(star.name1);
      // A star without either name is skipped, since the name is what identifies it in the target
      // list.
      if (name.empty()) continue;
      // A star's code is its negated slot, so slot 12 becomes -12 and the slot can be found again
      // from the code. The code is 16 bits wide, which bounds the slots it can carry.
      targets.push_back({static_cast<std::int16_t>(-slot), name, star.magnitude});
    }
  }
  return targets;
}

// Stops at the first option that does not fit and leaves error alone when all do. The report must
// already be set, as it is dereferenced at once.
bool CheckOccultationOptions(const CommandLineOptions& options, std::string& error) {
  const std::string name(ReportName(*options.report));
  // Exactly one coordinate was given. SettingsOf would silently ignore it, so it is refused here,
  // naming the one that is present.
  if (options.latitude.has_value() != options.longitude.has_value()) {
    error = options.latitude ? "--lat needs --lon as well" : "--lon needs --lat as well";
    return false;
  }
  if (options.height && !options.latitude) {
    error = "--height needs --lat and --lon";
    return false;
  }
  // The format switches of the two runs send anything but csv and ics to the text view, so other
  // formats have to be stopped here.
  if (options.format != OutputFormat::kText && options.format != OutputFormat::kCsv &&
      options.format != OutputFormat::kIcs) {
    error = "--format: the " + name + " report is given as text, csv or ics";
    return false;
  }
  if (options.output) {
    error = "--output is not for the " + name + " report";
    return false;
  }
  if (options.catalog) {
    error = "--catalog is not for the " + name + " report (the stars are the built-in ones)";
    return false;
  }
  if (*options.report == ReportKind::kOccultations) {
    for (const events::EventGroup group : options.onlyGroups) {
      if (group != events::EventGroup::kPlanets && group != events::EventGroup::kStars) {
        error = "--only: the occultations report takes the groups planets and stars";
        return false;
      }
    }
  }
  if (*options.report == ReportKind::kTransits) {
    if (!options.onlyGroups.empty()) {
      error = "--only is not for the transits report";
      return false;
    }
    if (options.magnitudeLimit) {
      error = "--mag is for the occultations report and the skychart report";
      return false;
    }
  }
  return true;
}

int RunOccultationReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                         const ephemeris::YearEphemeris& year) {
  EclipseViewSettings settings = SettingsOf(options);
  // The window has to be settled before the search, which reads both ends from the settings. A
  // failure returns before the session is built.
  const int status = ReportWindow(options, year, settings.startUt, settings.endUt, errors);
  if (status != kExitDone) return status;
  AnsweringConsole console(Answers{});
  reports::Session session(console, year);
  // --only planets,stars: the events report's groups of those names pick the occulted bodies.
  const auto picked = [&options](events::EventGroup group) {
    // Without --only both groups count as picked; with --only planets, the stars are left out of
    // the targets.
    return options.onlyGroups.empty() ||
           std::find(options.onlyGroups.begin(), options.onlyGroups.end(), group) != options.onlyGroups.end();
  };
  const std::vector<events::OccultationTarget> targets =
      OccultationTargets(session.catalog, picked(events::EventGroup::kPlanets), picked(events::EventGroup::kStars),
                         options.magnitudeLimit.value_or(kOccultationMagnitudeLimit));
  const events::OccultationList list = events::FindOccultations(session.ephemeris, session.places, targets,
                                                                settings.startUt, settings.endUt, settings.place);
  switch (options.format) {
    case OutputFormat::kCsv: out = OccultationCsv(list.rows, settings); break;
    case OutputFormat::kIcs: out = OccultationIcs(list.rows, settings); break;
    default: out = OccultationText(list.rows, settings); break;
  }
  // The rows are already in out at this point, so an early end loses none of the events found.
  return EndStatus(list.endedAtSpanStart, list.endedAtSpanEnd, errors);
}

// Follows the occultations run without a target list, as the transit search takes none.
int RunTransitReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                     const ephemeris::YearEphemeris& year) {
  EclipseViewSettings settings = SettingsOf(options);
  const int status = ReportWindow(options, year, settings.startUt, settings.endUt, errors);
  if (status != kExitDone) return status;
  AnsweringConsole console(Answers{});
  reports::Session session(console, year);
  const events::TransitList list =
      events::FindTransits(session.ephemeris, session.places, settings.startUt, settings.endUt, settings.place);
  switch (options.format) {
    case OutputFormat::kCsv: out = TransitCsv(list.rows, settings); break;
    case OutputFormat::kIcs: out = TransitIcs(list.rows, settings); break;
    default: out = TransitText(list.rows, settings); break;
  }
  return EndStatus(list.endedAtSpanStart, list.endedAtSpanEnd, errors);
}

}  // namespace deskeph::cli
