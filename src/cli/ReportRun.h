// A command-line report run: the request the options make, and what its run returns. The run
// functions are the report table's last column.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "ephemeris/YearEphemeris.h"
#include "reports/ReportObjects.h"
#include "reports/ReportStatus.h"

namespace deskeph::cli {

struct EclipseViewSettings;

// What a report is asked for: its own options and format, its object, and the program objects
// with the initial values of the defaults file and the options over them (start and step as a
// Julian date and days), the catalog of --catalog loaded, the output file of --output open.
struct RunRequest {
  const CommandLineOptions& options;
  const ephemeris::YearEphemeris& year;
  reports::ReportObjects& objects;
  // The zone of the report's zone times: --zone, else the defaults file's, else F1's.
  int zone = 0;
};

struct RunResult {
  reports::ReportStatus status;
  std::string out;  // the table in its format; nothing when refused
  // Of a refusal of the start (kOutsideSpan): the window the report accepts.
  struct Window {
    double first = 0.0, last = 0.0;
    std::string_view scale = "UT";
    std::string_view what = "span of the tables";
  } window;
  // Of a refusal whose words the run gives (kDataFileUnreadable): its words.
  std::string problem;
};

using ReportRun = RunResult (*)(const RunRequest& request);

// The runs of the table's rows.
RunResult MenuTableRun(const RunRequest& request);  // the eight menu reports: cli/MenuTableRun.cpp
RunResult SkyRun(const RunRequest& request);  // altaz, tonight, riseset --exact, --topocentric: cli/SkyRun.cpp
RunResult EventsRun(const RunRequest& request);    // cli/EventsRun.cpp
RunResult EclipsesRun(const RunRequest& request);  // cli/EclipsesRun.cpp
RunResult OccultationsRun(const RunRequest& request);  // cli/OccultationsRun.cpp
RunResult TransitsRun(const RunRequest& request);      // cli/OccultationsRun.cpp
RunResult MoonRun(const RunRequest& request);          // cli/MoonRun.cpp
RunResult PlanetsRun(const RunRequest& request);       // cli/PlanetsRun.cpp
RunResult SkyChartRun(const RunRequest& request);      // cli/SkyChartRun.cpp

// The window of a report of phenomena (events, eclipses, occultations, transits), UT Julian dates: the
// year of the tables, or from --start for --days days; false with the result's refusal and window
// when it does not start inside the span (cli/EclipsesRun.cpp).
bool PhenomenaWindow(const RunRequest& request, double& startUt, double& endUt, RunResult& result);
// The settings of the views of eclipses, occultations and transits: the window, the zone of the
// request and, when --lat, --lon or --height is given, the place; false as PhenomenaWindow
// (cli/EclipsesRun.cpp).
bool PhenomenaSettings(const RunRequest& request, EclipseViewSettings& settings, RunResult& result);
// The status of a search that stopped at the start or the end of the span, or Done.
reports::ReportStatus SpanEndStatus(bool atStart, bool atEnd);
// The occultations report's --only: the groups planets and stars alone (cli/OccultationsRun.cpp).
bool CheckOccultationsOnly(const CommandLineOptions& options, std::string& error);
// apparent and riseset: the menu's table, or the sky report of --topocentric or --exact.
RunResult ApparentRun(const RunRequest& request);
RunResult RiseSetRun(const RunRequest& request);

}  // namespace deskeph::cli
