// The one catalog block held in memory, and the hook through which a lookup pages the next block
// of a larger catalog in.
#pragma once

#include <array>
#include <cstdint>

#include "catalog/CatalogStar.h"

namespace deskeph::catalog {

// Up to 200 records of the current catalog. Slot k (1-based) holds catalog record
// firstInMemory + k - 1, for k = 1 to lastInMemory - firstInMemory + 1; later slots of a short
// block keep older contents and are not used.
// Invariant: firstRecord <= firstInMemory <= lastInMemory <= lastRecord and
// lastInMemory - firstInMemory < 200.
struct CatalogMemory {
  std::array<CatalogStar, kCatalogBlockSize> slots = BlankSlots();
  std::int16_t catalogNumber = 1;  // 1 to 10 a numbered catalog, 99 one opened by file name
  std::int16_t firstRecord = 1;    // always 1
  std::int16_t lastRecord = 200;   // the catalog's number of records
  std::int16_t firstInMemory = 1;  // record number in slot 1
  std::int16_t lastInMemory = 200;

  // Slot k, k = 1 to 200.
  const CatalogStar& Slot(int k) const { return slots[static_cast<std::size_t>(k - 1)]; }
  CatalogStar& Slot(int k) { return slots[static_cast<std::size_t>(k - 1)]; }

  // Number of slots in use: lastInMemory - firstInMemory + 1, kept within 0 to 200 so that
  // counters left inconsistent by a failed load can never index outside the slots.
  int SlotsInUse() const;

  // 200 records whose three names are blank and whose numbers are zero.
  static std::array<CatalogStar, kCatalogBlockSize> BlankSlots();
};

// The state at start-up: catalog 1 with the built-in list of 200 bright stars in slots 1 to 200.
CatalogMemory MakeBuiltInCatalogMemory();

// Reads the block of the open catalog file that follows the block in memory into CatalogMemory,
// wrapping to the first record after the last block. Result 0, or 8 when a record failed to read.
class CatalogPager {
 public:
  virtual ~CatalogPager() = default;
  virtual std::int16_t LoadNextCatalogBlock() = 0;
};

}  // namespace deskeph::catalog
