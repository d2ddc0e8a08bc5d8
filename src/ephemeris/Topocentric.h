// The sky from a place on the Earth: the observer's vector at a TDT instant, topocentric apparent
// places, and the horizon coordinates of a direction. Diurnal aberration and polar motion are
// left out.
#pragma once

#include <cstdint>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

// UT Julian date of the TDT Julian date tdt, by the TDT - UT of the year's tables.
double UtFromTdt(const Ephemeris& ephemeris, double tdt);

// Greenwich apparent sidereal time, hours [0, 24), at the TDT instant tdt (UT by the year's
// TDT - UT), the equation of the equinoxes at the given accuracy.
double ApparentSiderealTimeAtTdt(const Ephemeris& ephemeris, double tdt, Accuracy accuracy);

// The observer's geocentric vector (AU, true equator and equinox of date) at the TDT instant tdt.
Vector3 ObserverVectorAtTdt(const Ephemeris& ephemeris, const GeodeticPlace& place, double tdt, Accuracy accuracy);

// A place seen from the observer: ra hours [0, 24), dec degrees; distance AU for a body (0 for a
// star, which keeps its geocentric direction); semidiameter arcseconds at that distance (0 for a
// star and a body without a disc of its own in the tables).
struct TopocentricPlace {
  double ra = 0.0;
  double dec = 0.0;
  double distance = 0.0;
  double semidiameter = 0.0;
  double localSiderealTime = 0.0;  // local apparent sidereal time, hours [0, 24)
};

// The topocentric apparent place of objectCode (0..10 a BodyId, -k the catalog star in slot k) at
// the TDT instant tdt, for place: the geocentric apparent place of ComputePlace as a vector, less
// the observer's vector, at the given accuracy. Returns ComputePlace's status (0, or 1 when the
// date is outside the span).
std::int16_t ComputeTopocentricPlace(PlaceComputation& places, const Ephemeris& ephemeris, std::int16_t objectCode,
                                     const GeodeticPlace& place, double tdt, TopocentricPlace& out,
                                     Accuracy accuracy);

// Reduces a geocentric apparent place (ra hours, dec degrees, distance AU; distance <= 0 for a
// direction without distance) by the observer's vector; outputs as TopocentricPlace.
void TopocentricFromGeocentric(double ra, double dec, double distance, const Vector3& observer, double& topoRa,
                               double& topoDec, double& topoDistance);

// Azimuth (degrees [0, 360), from north through east) and altitude (degrees, no refraction) of a
// direction at hour angle hourAngle (hours, west positive) and declination dec (degrees), seen
// from geodetic latitude (degrees).
void HorizonFromEquator(double hourAngle, double dec, double latitude, double& azimuth, double& altitude);

// The local hour angle (hours, (-12, 12]) of right ascension ra (hours) at local sidereal time lst.
double HourAngle(double localSiderealTime, double ra);

}  // namespace deskeph::ephemeris
