// One object of a catalog: the in-memory record and, field for field, a data record of a
// catalog file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace deskeph::catalog {

using Name8 = std::array<char, 8>;

// An 8-character blank-filled name from a shorter or longer text.
constexpr Name8 MakeName8(std::string_view text) {
  Name8 name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < name.size() && i < text.size(); ++i) name[i] = text[i];
  return name;
}

inline std::string_view View(const Name8& name) { return {name.data(), name.size()}; }

// The name without its leading and trailing blanks ("SIG  SCO" keeps its inner ones); empty when
// blank.
inline std::string NameText(const Name8& name) {
  const std::string_view text = View(name);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

struct CatalogStar {
  Name8 name1{};          // built-in list: Bayer designation, "ALP  AND"
  Name8 name2{};          // built-in list: proper name cut to 8 characters, or blanks
  Name8 name3{};          // built-in list: Durchmusterung zone and number, "+28    4"
  double ra = 0.0;        // hours, mean place J2000.0
  double dec = 0.0;       // degrees, J2000.0
  double pmRa = 0.0;      // seconds of time per Julian century
  double pmDec = 0.0;     // arcseconds per Julian century
  float parallax = 0.0f;  // arcseconds; 0 where none is known
  float radialVelocity = 0.0f;  // km/s, positive receding
  float magnitude = 0.0f;       // visual magnitude
};

inline constexpr int kCatalogBlockSize = 200;
inline constexpr int kCatalogRecordBytes = 68;

}  // namespace deskeph::catalog
