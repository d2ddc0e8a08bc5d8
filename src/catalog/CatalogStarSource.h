// The catalog block in memory as the place computation reads it: the star of slot k.
#pragma once

#include "catalog/CatalogMemory.h"
#include "ephemeris/PlaceComputation.h"

namespace deskeph::catalog {

class CatalogStarSource final : public ephemeris::StarSource {
 public:
  explicit CatalogStarSource(const CatalogMemory& memory) : memory_(memory) {}

  bool StarInSlot(int slot, ephemeris::StarPlaceData& out) const override {
    if (slot < 1 || slot > kCatalogBlockSize) return false;
    const CatalogStar& star = memory_.Slot(slot);
    out = ephemeris::StarPlaceData{star.ra,       star.dec, star.pmRa, star.pmDec, star.parallax, star.radialVelocity,
                                   star.magnitude};
    return true;
  }

 private:
  const CatalogMemory& memory_;
};

}  // namespace deskeph::catalog
