// Daily ephemeris transit, rise, local transit and set with azimuths, transit altitude and, for
// the Sun, twilight; and the refraction and day-marker helpers that other reports share.
#pragma once

#include <cstdint>

namespace deskeph::reports {

// Refraction (degrees) to add to an altitude h (degrees) that contains none; computed in single
// precision. 0 from 87 degrees up, positive down to about -4.5 degrees, slightly negative below.
double Refraction(double h);

// The marker of an event time given in hours from 0h of the tabulated day: "<" two or more days
// before, "p" the previous day, " " the day itself, "f" the following day, ">" two or more after.
char DayMarker(double hours);

}  // namespace deskeph::reports
