// The bodies the occultations search looks for: the planets and the stars of the catalog in
// memory, for the occultations report and the events report's occultations.
#pragma once

#include <vector>

#include "catalog/CatalogMemory.h"
#include "events/Occultations.h"

namespace deskeph::cli {

// The bodies the Moon may hide: the planets Mercury to Neptune (named MERCURY, ...) and the stars
// of the catalog in memory brighter than magnitudeLimit (named by their proper name where the
// catalog has one, else their first name).
std::vector<events::OccultationTarget> OccultationTargets(const catalog::CatalogMemory& catalog, bool planets,
                                                          bool stars, double magnitudeLimit);

// The stars' magnitude limit when --mag is not given, and that of the events report's
// occultations (the first-magnitude stars).
inline constexpr double kOccultationMagnitudeLimit = 4.5;
inline constexpr double kFirstMagnitude = 1.5;

}  // namespace deskeph::cli
