/*
 * Builds the list of bodies for the occultations search, planets first in code order and then the
 * named catalog stars in slot order. The two flags choose the groups independently, so with both
 * off the list is empty.
 */
#include "cli/OccultationTargets.h"

#include <algorithm>

#include "catalog/CatalogStar.h"
#include "catalog/ObjectLookup.h"

namespace deskeph::cli {

std::vector<events::OccultationTarget> OccultationTargets(const catalog::CatalogMemory& catalog, bool planets,
                                                          bool stars, double magnitudeLimit) {
  std::vector<events::OccultationTarget> targets;
  if (planets) {
    for (const catalog::BodyName& body : catalog::bodyNames) {
      if (body.code < ephemeris::kMercury || body.code > ephemeris::kNeptune || body.code == ephemeris::kEarth) continue;
      // The magnitude of a planet is a fixed 0.0, and the limit is applied to the stars alone.
      targets.push_back({body.code, catalog::NameText(body.name), 0.0});
    }
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
  }
  if (stars) {
    for (int slot = 1; slot <= catalog.SlotsInUse(); ++slot) {
      const catalog::CatalogStar& star = catalog.Slot(slot);
      if (!(star.magnitude < magnitudeLimit)) continue;
      std::string name = catalog::NameText(star.name2);
      if (name.empty()) name = catalog::NameText(star.name1);
      if (name.empty()) continue;
      // The negated slot serves as the star's code: slot 7 gives -7.
      targets.push_back({static_cast<std::int16_t>(-slot), name, star.magnitude});
    }
  }
  return targets;
}

}  // namespace deskeph::cli
