// What a place sees of an eclipse, from its local circumstances.
#pragma once

#include <optional>

#include "events/Eclipses.h"

namespace deskeph::events {

// The kind of the eclipse at the place of row.local: for a solar eclipse partial, or inside the
// central path (second and third contacts) total where the Moon's apparent diameter is at least
// the Sun's at the maximum (local magnitude 1 or more) and annular where it is less; nothing
// (none) where the penumbra misses the place. A lunar eclipse is of its own type wherever the
// Moon is seen. Nothing either for a row without local circumstances.
std::optional<EclipseType> LocalEclipseType(const EclipseRow& row);

}  // namespace deskeph::events
