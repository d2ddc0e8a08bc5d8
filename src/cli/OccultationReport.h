// The transits and occultations reports from the command line: the window and the place from the
// options, the search on the program's objects, and the chosen view of its rows.
#pragma once

#include <string>

#include "catalog/CatalogMemory.h"
#include "cli/CommandLine.h"
#include "ephemeris/YearEphemeris.h"
#include "events/Occultations.h"

namespace deskeph::cli {

// The checks of the options these reports take, after the report is known; false with a message.
bool CheckOccultationOptions(const CommandLineOptions& options, std::string& error);

// The bodies the Moon may hide: the planets Mercury to Neptune (named MERCURY, ...) and the stars
// of the catalog in memory brighter than magnitudeLimit (named by their proper name where the
// catalog has one, else their first name).
std::vector<events::OccultationTarget> OccultationTargets(const catalog::CatalogMemory& catalog, bool planets,
                                                          bool stars, double magnitudeLimit);

// The stars' magnitude limit when --mag is not given, and that of the events report's
// occultations (the first-magnitude stars).
inline constexpr double kOccultationMagnitudeLimit = 4.5;
inline constexpr double kFirstMagnitude = 1.5;

// Run as RunEclipseReport runs the eclipses report (3 when the window reaches past the span).
int RunOccultationReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                         const ephemeris::YearEphemeris& year);
int RunTransitReport(const CommandLineOptions& options, std::string& out, std::string& errors,
                     const ephemeris::YearEphemeris& year);

}  // namespace deskeph::cli
