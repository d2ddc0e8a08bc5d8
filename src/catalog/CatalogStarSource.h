// The catalog block in memory as the place computation reads it: the star of slot k; and the
// test of whether a record's data can give a place at all.
#pragma once

#include <string_view>

#include "catalog/CatalogMemory.h"
#include "catalog/ObjectLookup.h"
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

// What the reports that cannot tabulate such a record say instead.
inline constexpr std::string_view kUncomputableRecordMessage = "Catalog data of this object cannot be computed.";

// True when the record's place, motions, parallax and radial velocity are finite and give star
// vectors whose reduction stays clear of overflow for a century either side of J2000.0. A
// record that fails gives NaN or a meaningless direction in place of a place. The magnitude is
// not part of the place and is not examined.
bool StarGivesPlace(const CatalogStar& star);

// True for a body code, and for a catalog code whose record gives a place (StarGivesPlace);
// false for a catalog code outside the block in memory.
bool ObjectGivesPlace(const CatalogMemory& memory, ObjectCode code);

}  // namespace deskeph::catalog
