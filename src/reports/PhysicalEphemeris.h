// The physical ephemeris of the Moon and the planets: light time, magnitude, diameters, phase,
// defect of illumination, sub-Earth and sub-solar points, and the position of the north pole.
#pragma once

#include <cstdint>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::reports {

struct PhysicalEphemeris {
  double lightTime = 0.0;               // minutes
  double magnitude = 0.0;               // V; 100000000.0 for the Moon
  double surfaceBrightness = 0.0;       // magnitudes per square arcsecond; 100000000.0 for the Moon
  double equatorialDiameter = 0.0;      // arcseconds
  double polarDiameter = 0.0;           // arcseconds
  double illuminatedFraction = 0.0;     // 0 to 1
  double phaseAngle = 0.0;              // degrees, 0 to 180
  double defect = 0.0;                  // arcseconds
  double subEarthLongitude = 0.0;       // degrees, 0 to 360
  double subEarthLatitude = 0.0;        // degrees, planetographic
  double subSolarLongitude = 0.0;       // degrees, 0 to 360
  double subSolarLatitude = 0.0;        // degrees, planetographic
  double subSolarDistance = 0.0;        // arcseconds; negative on the far hemisphere
  double subSolarPositionAngle = 0.0;   // degrees, 0 to 360
  double northPoleDistance = 0.0;       // arcseconds; negative on the far hemisphere
  double northPolePositionAngle = 0.0;  // degrees, 0 to 360
  std::int16_t status = 0;              // 0, or the stored ephemeris' status (1 before, 2 after)
};

// The physical ephemeris of body (1, 2, 4 to 10) at the TDT date jd.
PhysicalEphemeris ComputePhysicalEphemeris(ephemeris::Ephemeris& ephemeris,
                                           ephemeris::PrecessionNutation& precessionNutation, double jd,
                                           std::int16_t body);

}  // namespace deskeph::reports
