// How closely each kind of instant must agree with the DE200 reference of
// tools/events_reference.py, in seconds: the phenomena that are zeros to a second, the turns as
// closely as their flatness lets them be placed.
#pragma once

#include <string>

namespace deskeph::events {

inline double ToleranceSeconds(const std::string& name, const std::string& object) {
  const bool apsis = name == "perihelion" || name == "aphelion";
  if (apsis && (object == "MERCURY" || object == "VENUS" || object == "MARS")) return 60.0;
  if ((apsis && object != "EARTH") || name == "greatest-brilliancy") return 3600.0;
  if (name == "moon-north-declination" || name == "moon-south-declination") return 60.0;
  if (name == "perigee" || name == "apogee") return 60.0;
  if (name == "perihelion" || name == "aphelion" || name.rfind("greatest-elongation", 0) == 0) return 600.0;
  if (name.rfind("station", 0) == 0) return 1800.0;
  return 1.0;
}

}  // namespace deskeph::events
