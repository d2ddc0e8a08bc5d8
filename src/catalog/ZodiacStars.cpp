/*
 * Looks up six fixed stars in the built-in list by their second name and hands out a view of the
 * resulting table, which is built on the first call and kept until the program ends.
 */
#include "catalog/ZodiacStars.h"

#include <array>

#include "catalog/BuiltInStars.h"
#include "catalog/CatalogStar.h"

namespace deskeph::catalog {

namespace {

// Search keys, matched by position with kNames; a Name8 has eight characters, hence ALDEBARA.
constexpr std::array<std::string_view, 6> kCatalogNames = {"ALCYONE", "ALDEBARA", "POLLUX", "REGULUS", "SPICA",
                                                           "ANTARES"};
constexpr std::array<std::string_view, 6> kNames = {"Alcyone", "Aldebaran", "Pollux", "Regulus", "Spica", "Antares"};

std::array<events::ZodiacStar, 6> Found() {
  std::array<events::ZodiacStar, 6> stars{};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i].catalogName = kCatalogNames[i];
    stars[i].name = kNames[i];
    for (const CatalogStar& star : BuiltInStars()) {
      // A star without a match keeps its two names and its initial data.
      if (NameText(star.name2) != kCatalogNames[i]) continue;
      stars[i].data = {star.ra,       star.dec, star.pmRa, star.pmDec, static_cast<double>(star.parallax),
                       static_cast<double>(star.radialVelocity), static_cast<double>(star.magnitude)};
      break;
    }
  }
  return stars;
}

}  // namespace

std::span<const events::ZodiacStar> ZodiacStars() {
  static const std::array<events::ZodiacStar, 6> stars = Found();
  return stars;
}

}  // namespace deskeph::catalog
