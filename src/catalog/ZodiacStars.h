// The six bright stars near the ecliptic of the star conjunctions (events/ZodiacStars.h), with
// their data from the built-in star list.
#pragma once

#include <span>

#include "events/ZodiacStars.h"

namespace deskeph::catalog {

// The six stars, in increasing right ascension.
std::span<const events::ZodiacStar> ZodiacStars();

}  // namespace deskeph::catalog
