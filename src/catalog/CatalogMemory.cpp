/*
 * Sets up the catalog block held in memory, blank or filled with the built-in stars, and works out
 * from its record counters how many slots may be read.
 */
#include "catalog/CatalogMemory.h"

#include "catalog/BuiltInStars.h"

namespace deskeph::catalog {

int CatalogMemory::SlotsInUse() const {
  // Both ends count: records 201 to 350 fill 150 slots.
  const int n = lastInMemory - firstInMemory + 1;
  if (n < 0) return 0;
  if (n > kCatalogBlockSize) return kCatalogBlockSize;
  return n;
}

std::array<CatalogStar, kCatalogBlockSize> CatalogMemory::BlankSlots() {
  std::array<CatalogStar, kCatalogBlockSize> slots{};
  // A default name holds NUL characters, which CountNonBlank would count as text.
  const Name8 blank = MakeName8("");
  for (CatalogStar& star : slots) {
    star.name1 = blank;
    star.name2 = blank;
    star.name3 = blank;
  }
  return slots;
}

CatalogMemory MakeBuiltInCatalogMemory() {
  CatalogMemory memory;
  const std::array<CatalogStar, 200>& stars = BuiltInStars();
  for (std::size_t i = 0; i < stars.size(); ++i) memory.slots[i] = stars[i];
  memory.catalogNumber = 1;
  memory.firstRecord = 1;
  memory.lastRecord = 200;
  memory.firstInMemory = 1;
  memory.lastInMemory = 200;
  return memory;
}

}  // namespace deskeph::catalog
