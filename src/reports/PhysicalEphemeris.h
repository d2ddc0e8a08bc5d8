// The physical ephemeris of the Moon and the planets: light time, magnitude, diameters, phase,
// defect of illumination, sub-Earth and sub-solar points, and the position of the north pole.
#pragma once

#include <cstdint>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/Vector3.h"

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
                                           std::int16_t body, ephemeris::Accuracy accuracy);

// The visual magnitude of ComputePhysicalEphemeris, NaN when the stored ephemeris refuses the date
// (after writing its message): the event search's function of greatest brilliancy.
double PhysicalMagnitude(ephemeris::Ephemeris& ephemeris, ephemeris::PrecessionNutation& precessionNutation,
                         double jd, std::int16_t body);

// The pieces of the computation, exposed so that each can be checked on its own.

// Size, shape and orientation of a body at a date.
struct RotationElementSet {
  double equatorialRadius = 0.0;    // km
  double polarRadius = 0.0;         // km, (1 - flattening) x equatorialRadius
  double flattening = 0.0;
  double poleRightAscension = 0.0;  // degrees, J2000.0
  double poleDeclination = 0.0;     // degrees, J2000.0
  double primeMeridian = 0.0;       // W, degrees from the node of the body's equator on the J2000.0 equator
  std::int16_t sense = 1;           // +1 direct, -1 retrograde rotation
};

// The rotation elements of body (1, 2, 4 to 10) at the light-time corrected date t (Julian date).
void RotationElements(double t, std::int16_t body, RotationElementSet& elements);

// Visual magnitude and mean surface brightness (magnitudes per square arcsecond) of body from
// its distances r from the Sun and delta from the Earth (AU), the phase angle (degrees), the
// semi-diameters a and b (arcseconds), the illuminated fraction k and the planetographic
// latitude of the sub-Earth point (degrees). For Saturn the magnitude includes the rings, the
// surface brightness does not. The Moon gets 100000000.0 for both.
void VisualMagnitude(std::int16_t body, double r, double delta, double phaseAngle, double a, double b, double k,
                     double subEarthLatitude, double& magnitude, double& surfaceBrightness);

// The sky plane at a body seen in the unit direction u from the Earth: unit vectors towards the
// east and the north (of the equator of u's frame) and towards the Earth.
struct SkyPlane {
  ephemeris::Vector3 east{};
  ephemeris::Vector3 north{};
  ephemeris::Vector3 towards{};
};
void SkyPlaneBasis(const ephemeris::Vector3& u, SkyPlane& basis);

// Position angle (degrees, 0 to 360, north through east) and apparent distance (arcseconds from
// the centre of the disc, negative on the far hemisphere) of the point at v (km from the body's
// centre) of a body deltaKm away. Both are 0 for a point within 1e-10 radian of the centre.
void ProjectOnSky(double deltaKm, const ephemeris::Vector3& v, const SkyPlane& basis, double& positionAngle,
                  double& distance);

// Longitude east of the prime meridian (degrees, -180 to 180) and planetographic latitude
// (degrees) of the surface point facing the direction d, for a body with prime-meridian
// direction m, pole p (unit vectors) and flattening f.
void SubPointCoordinates(const ephemeris::Vector3& m, const ephemeris::Vector3& p, const ephemeris::Vector3& d,
                         double f, double& longitude, double& latitude);

// An east longitude (-180 to 180) as tabulated, 0 to 360: westward for a direct rotator
// (sense +1, so the prime meridian itself is 360), eastward for a retrograde one.
double CountedLongitude(double eastLongitude, std::int16_t sense);

}  // namespace deskeph::reports
