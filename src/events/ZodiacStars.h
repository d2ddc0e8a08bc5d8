// The bright stars near the ecliptic that the Moon and the planets are seen to pass: Aldebaran,
// Pollux, Regulus, Spica, Antares, and Alcyone for the Pleiades. Their catalog data are those of
// the built-in star list (catalog/BuiltInStars.h), found there by proper name.
#pragma once

#include <span>
#include <string_view>

#include "ephemeris/PlaceComputation.h"

namespace deskeph::events {

struct ZodiacStar {
  std::string_view catalogName;  // the built-in list's proper name, cut to 8 characters: "ALDEBARA"
  std::string_view name;         // in words: "Aldebaran"
  ephemeris::StarPlaceData data;
};

// The six stars, in increasing right ascension.
std::span<const ZodiacStar> ZodiacStars();

}  // namespace deskeph::events
