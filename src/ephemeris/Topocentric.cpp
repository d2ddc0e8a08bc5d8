/*
 * Turns geocentric apparent places into what an observer on the ground sees. A TDT instant goes
 * back to UT, UT gives Greenwich apparent sidereal time, and that hour places the observer's
 * vector, which is subtracted from the body's. ComputeTopocentricPlace computes the sidereal time
 * once, for both the vector and the local sidereal time; HourAngle and HorizonFromEquator can then
 * take its results on to azimuth and altitude.
 */
#include "ephemeris/Topocentric.h"

#include <cmath>

#include "ephemeris/SiderealTime.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

double UtFromTdt(const Ephemeris& ephemeris, double tdt) { return tdt - ephemeris.Year().deltaT / secondsPerDay; }

double ApparentSiderealTimeAtTdt(const Ephemeris& ephemeris, double tdt, Accuracy accuracy) {
  // Whole days and the fraction apart, as the sidereal report passes them.
  const double ut = UtFromTdt(ephemeris, tdt);
  // Julian days begin at noon, so the fraction counts from 12h UT: 2448257.75 splits into 2448257
  // and 0.75, which is 6h.
  const double whole = std::trunc(ut);
  double gast = 0.0;
  SiderealTime(accuracy, whole, ut - whole, 1, gast);
  return gast;
}

Vector3 ObserverVectorAtTdt(const Ephemeris& ephemeris, const GeodeticPlace& place, double tdt, Accuracy accuracy) {
  return ObserverPosition(place, ApparentSiderealTimeAtTdt(ephemeris, tdt, accuracy));
}

void TopocentricFromGeocentric(double ra, double dec, double distance, const Vector3& observer, double& topoRa,
                               double& topoDec, double& topoDistance) {
  // An offset in AU means nothing for a bare direction, so ra and dec pass through unchanged.
  if (distance <= 0.0) {
    topoRa = ra;
    topoDec = dec;
    topoDistance = 0.0;
    return;
  }
  const double a = ra * 15.0 * kRadiansPerDegree;
  const double d = dec * kRadiansPerDegree;
  const Vector3 v{distance * std::cos(d) * std::cos(a) - observer[0], distance * std::cos(d) * std::sin(a) - observer[1],
                  distance * std::sin(d) - observer[2]};
  VectorToRaDec(v, topoRa, topoDec);
  topoDistance = Length(v);
}

std::int16_t ComputeTopocentricPlace(PlaceComputation& places, const Ephemeris& ephemeris, std::int16_t objectCode,
                                     const GeodeticPlace& place, double tdt, TopocentricPlace& out,
                                     Accuracy accuracy) {
  double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
  const std::int16_t status = places.ComputePlace(tdt, kApparent, objectCode, ra, dec, distance, parallax,
                                                  semidiameter, magnitude, accuracy);
  // Cleared before the status test, so a failed call leaves zeros, not an earlier place.
  out = TopocentricPlace{};
  if (status != 0) return status;
  const double gast = ApparentSiderealTimeAtTdt(ephemeris, tdt, accuracy);
  // Sidereal time 23h at longitude +30 gives 345 + 30 = 375, reduced to 15 degrees, or 1h.
  out.localSiderealTime = NormalDegrees(gast * 15.0 + place.longitude) / 15.0;
  const bool body = objectCode >= 0 && objectCode <= 10;
  TopocentricFromGeocentric(ra, dec, body ? distance : 0.0, ObserverPosition(place, gast), out.ra, out.dec,
                            out.distance);
  if (body && semidiameter > 0.0 && out.distance > 0.0) {
    // The disc grows as the observer comes nearer: the angular radius at the new distance.
    const double radius = std::sin(semidiameter / arcsecondsPerRadian) * distance;
    // The cap at 1 keeps asin from returning NaN.
    out.semidiameter = std::asin(std::fmin(radius / out.distance, 1.0)) * arcsecondsPerRadian;
  }
  return 0;
}

void HorizonFromEquator(double hourAngle, double dec, double latitude, double& azimuth, double& altitude) {
  const double h = hourAngle * 15.0 * kRadiansPerDegree;
  const double d = dec * kRadiansPerDegree;
  const double p = latitude * kRadiansPerDegree;
  // Components towards the zenith, the east and the north of the observer's horizon.
  const double up = std::sin(p) * std::sin(d) + std::cos(p) * std::cos(d) * std::cos(h);
  const double east = -std::cos(d) * std::sin(h);
  const double north = std::cos(p) * std::sin(d) - std::sin(p) * std::cos(d) * std::cos(h);
  // Unlike asin(up), atan2 stays accurate near the zenith and tolerates rounding past 1.
  altitude = std::atan2(up, std::hypot(east, north)) / kRadiansPerDegree;
  azimuth = (east == 0.0 && north == 0.0) ? 0.0 : NormalDegrees(std::atan2(east, north) / kRadiansPerDegree);
}

// Sidereal time 1h and ra 23h differ by -330 degrees, which wraps to +30, or 2h west.
double HourAngle(double localSiderealTime, double ra) { return SignedDegrees((localSiderealTime - ra) * 15.0) / 15.0; }

}  // namespace deskeph::ephemeris
