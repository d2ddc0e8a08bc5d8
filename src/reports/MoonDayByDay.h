// The Moon day by day: its librations, the Sun's selenographic colongitude, the position angle of
// its axis, the illuminated fraction, its age and its distance and semi-diameter, at dates a
// step apart. Numbers only; the views are views/MoonView.h.
//
// The orientation is the physical ephemeris' (PhysicalEphemeris.h: the IAU elements of the
// Moon's rotation, light time and aberration as there), so that
//   libration in longitude = the sub-Earth point's selenographic longitude, east (Mare
//     Crisium's side) positive, in (-180, 180];
//   libration in latitude = the sub-Earth point's latitude, north positive;
//   colongitude = 90 degrees less the sub-solar point's east longitude, [0, 360): 0 near the
//     first quarter, 90 at full Moon, 180 at last quarter, 270 at new Moon;
//   axis position angle = the position angle of the north pole, from the north through the east.
#pragma once

#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::reports {

struct MoonDayRow {
  double jd = 0.0;                    // TDT Julian date
  double librationLongitude = 0.0;    // degrees
  double librationLatitude = 0.0;     // degrees
  double colongitude = 0.0;           // degrees
  double axisPositionAngle = 0.0;     // degrees, [0, 360)
  double illuminatedFraction = 0.0;   // 0 to 1
  double ageDays = 0.0;               // since the last new Moon of the events (Phenomena.h); NaN when
                                      // that new Moon is before the dates the tables can search
  double distanceKm = 0.0;            // geometric, centre to centre
  double semidiameterArcmin = 0.0;    // apparent, geocentric
};

// Up to lines rows from start on, interval days apart (TDT); the rows stop at the first date
// the tables cannot give (fewer rows than asked: the span's edge). Sets full accuracy.
std::vector<MoonDayRow> ComputeMoonDayByDay(ephemeris::Ephemeris& ephemeris,
                                            ephemeris::PrecessionNutation& precessionNutation,
                                            ephemeris::PlaceComputation& places, double start, double interval,
                                            int lines);

}  // namespace deskeph::reports
