#include "catalog/CatalogStarSource.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::catalog {

namespace {

// The dates asked for lie within a century of the catalog epoch.
constexpr double kDaysOfMotion = 36525.0;
// Coordinates (AU) whose squares, summed, stay far below the largest double.
constexpr double kLargestCoordinate = 1e150;

}  // namespace

bool StarGivesPlace(const CatalogStar& star) {
  const double numbers[] = {star.ra, star.dec, star.pmRa, star.pmDec, star.parallax, star.radialVelocity};
  for (double number : numbers) {
    if (!std::isfinite(number)) return false;
  }
  ephemeris::Vector3 position{};
  ephemeris::Vector3 velocity{};
  ephemeris::StarToVectors(star.ra, star.dec, star.pmRa, star.pmDec, star.parallax, star.radialVelocity, position,
                           velocity);
  for (int i = 0; i < 3; ++i) {
    const double reach = std::fabs(position[i]) + std::fabs(velocity[i]) * kDaysOfMotion;
    // Written so that NaN fails as well.
    if (!(reach < kLargestCoordinate)) return false;
  }
  return true;
}

bool ObjectGivesPlace(const CatalogMemory& memory, ObjectCode code) {
  if (!IsCatalogCode(code)) return true;
  if (-code > memory.SlotsInUse()) return false;
  return StarGivesPlace(memory.Slot(-code));
}

}  // namespace deskeph::catalog
