// Time scales and the vector pieces of the place reductions: TDB - TDT, a catalog star as position
// and velocity vectors, its linear space motion, the observer-to-object vector with its light time,
// and a vector back to right ascension and declination. All pure functions.
#pragma once

#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

inline constexpr double deltaT = 57.62;                     // TDT - UT, seconds, 1991 tables
inline constexpr double speedOfLight = 173.1446333;         // AU per day
inline constexpr double arcsecondsPerRadian = 206264.8062470964;
inline constexpr double arcsecondsPerHour = 54000.0;        // of right ascension, 15 x 3600
inline constexpr double kilometresPerAu = 149597870.0;
inline constexpr double daysPerJulianCentury = 36525.0;
inline constexpr double secondsPerDay = 86400.0;
inline constexpr double j2000 = 2451545.0;                  // JD of J2000.0, the catalog epoch

// TDB - TDT in seconds at the Julian date jd (either scale; the difference is below 2 ms).
double TdbMinusTdt(double jd);

// TDT Julian date from a UT Julian date, with the TDT - UT (seconds) of the year's tables
// (Ephemeris::Year().deltaT; deltaT above for the built-in 1991 tables).
inline double TdtFromUt(double ut, double tdtMinusUt) { return ut + tdtMinusUt / secondsPerDay; }

// A catalog place as rectangular vectors.
// ra hours, dec degrees, pmRa seconds of time per Julian century, pmDec arcseconds per Julian
// century, parallax arcseconds (<= 0 is taken as 1e-7), radialVelocity km/s (positive receding).
// position in AU, velocity in AU/day, in the frame of the catalog.
void StarToVectors(double ra, double dec, double pmRa, double pmDec, double parallax,
                   double radialVelocity, Vector3& position, Vector3& velocity);

// position + velocity x (date - catalogDate): linear motion in space. Dates in days.
void ApplySpaceMotion(double catalogDate, const Vector3& position, const Vector3& velocity,
                      double date, Vector3& result);

// vector = object - observer (AU); lightTime = |vector| / c in days.
void GeocentricVector(const Vector3& object, const Vector3& observer, Vector3& vector,
                      double& lightTime);

// Right ascension in hours [0, 24) and declination in degrees [-90, +90] of a vector.
void VectorToRaDec(const Vector3& vector, double& ra, double& dec);

}  // namespace deskeph::ephemeris
