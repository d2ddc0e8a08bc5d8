// The colours the pictures give the Sun, the Moon and the planets: Okabe and Ito's eight colours,
// which readers who do not tell red from green still tell apart, each with a black edge so that
// the light ones read on white paper.
#pragma once

#include <cstdint>
#include <string_view>

#include "ephemeris/StoredEphemeris.h"

namespace deskeph::cli {

constexpr std::string_view BodyColour(std::int16_t body) {
  switch (body) {
    case ephemeris::kSun: return "#f0e442";
    case ephemeris::kMercury: return "#56b4e9";
    case ephemeris::kVenus: return "#f0e442";
    case ephemeris::kMars: return "#d55e00";
    case ephemeris::kJupiter: return "#e69f00";
    case ephemeris::kSaturn: return "#009e73";
    case ephemeris::kUranus: return "#0072b2";
    case ephemeris::kNeptune: return "#cc79a7";
    case ephemeris::kMoon: return "#fffbe6";
    default: return "#000000";
  }
}

constexpr std::string_view BodyName(std::int16_t body) {
  switch (body) {
    case ephemeris::kSun: return "Sun";
    case ephemeris::kMercury: return "Mercury";
    case ephemeris::kVenus: return "Venus";
    case ephemeris::kMars: return "Mars";
    case ephemeris::kJupiter: return "Jupiter";
    case ephemeris::kSaturn: return "Saturn";
    case ephemeris::kUranus: return "Uranus";
    case ephemeris::kNeptune: return "Neptune";
    case ephemeris::kMoon: return "Moon";
    case ephemeris::kPluto: return "Pluto";
    default: return "Earth";
  }
}

}  // namespace deskeph::cli
