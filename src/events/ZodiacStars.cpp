/*
 * Fills a table of six stars once, on the first request, and hands out a view of it. The two name
 * arrays run in step: entry i of one is the spelling to search for, entry i of the other the name
 * to show. The table is static, so the span outlives the call.
 */
#include "events/ZodiacStars.h"

#include <array>

#include "catalog/BuiltInStars.h"
#include "catalog/CatalogStar.h"

namespace deskeph::events {

namespace {

constexpr std::array<std::string_view, 6> kCatalogNames = {"ALCYONE", "ALDEBARA", "POLLUX", "REGULUS", "SPICA",
                                                           "ANTARES"};
constexpr std::array<std::string_view, 6> kNames = {"Alcyone", "Aldebaran", "Pollux", "Regulus", "Spica", "Antares"};

std::array<ZodiacStar, 6> Found() {
  std::array<ZodiacStar, 6> stars{};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i].catalogName = kCatalogNames[i];
    stars[i].name = kNames[i];
    for (const catalog::CatalogStar& star : catalog::BuiltInStars()) {
      // The key must be spelt as the list cuts it: ALDEBARA matches where ALDEBARAN would not.
      if (catalog::NameText(star.name2) != kCatalogNames[i]) continue;
      stars[i].data = {star.ra,       star.dec, star.pmRa, star.pmDec, static_cast<double>(star.parallax),
                       static_cast<double>(star.radialVelocity), static_cast<double>(star.magnitude)};
      break;
    }
  }
  return stars;
}

}  // namespace

std::span<const ZodiacStar> ZodiacStars() {
  static const std::array<ZodiacStar, 6> stars = Found();
  return stars;
}

}  // namespace deskeph::events
