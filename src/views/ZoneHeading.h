// The one way every command-line view writes the zone of its times in a heading:
// "Time Zone UT -5", "Time Zone UT +0", "Time Zone UT+10".
#pragma once

#include <cstdio>
#include <string>

namespace deskeph::cli {

inline std::string ZoneHeading(int zone) {
  char text[32];
  std::snprintf(text, sizeof text, "Time Zone UT%+3d", zone);
  return text;
}

}  // namespace deskeph::cli
