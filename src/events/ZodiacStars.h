// The bright stars near the ecliptic that the Moon and the planets are seen to pass: Aldebaran,
// Pollux, Regulus, Spica, Antares, and Alcyone for the Pleiades, as the star conjunctions of the
// phenomena take them (EventGroups::zodiacStars). Their catalog data are those of the built-in
// star list, found there by proper name (catalog/ZodiacStars.h).
#pragma once

#include <string_view>

#include "ephemeris/PlaceComputation.h"

namespace deskeph::events {

struct ZodiacStar {
  std::string_view catalogName;  // the built-in list's proper name, cut to 8 characters: "ALDEBARA"
  std::string_view name;         // in words: "Aldebaran"
  ephemeris::StarPlaceData data;
};

}  // namespace deskeph::events
