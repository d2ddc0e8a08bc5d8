#include "ephemeris/TimeAndVectors.h"

#include <cmath>

namespace deskeph::ephemeris {

// References: the annual term of The Astronomical Almanac (0.001658 s sin g + 0.000014 s sin 2g),
// here as 0.001658 s sin E with E = g + e sin g, and a term of 20.73 microseconds with the
// synodic period of Jupiter.
double TdbMinusTdt(double jd) {
  // Periodic terms of the Earth's orbital eccentricity and of Jupiter's perturbation, with the
  // time counted from 1950 January 1, 0h.
  const double t = (jd - 2433282.5) / daysPerJulianCentury;
  const double m = 628.3019415 * t + 6.248291;
  const double e = m + 0.01671 * std::sin(m);
  const double g = 575.3380832 * t + 5.652593;
  return 0.001658 * std::sin(e) + 0.00002073 * std::sin(g);
}

void StarToVectors(double ra, double dec, double pmRa, double pmDec, double parallax,
                   double radialVelocity, Vector3& position, Vector3& velocity) {
  // A star without a parallax is put very far away but still moves by its proper motion.
  if (!(parallax > 0.0)) parallax = 1e-7;
  const double r = arcsecondsPerRadian / parallax;
  const double alpha = ra * arcsecondsPerHour / arcsecondsPerRadian;
  const double delta = dec * 3600.0 / arcsecondsPerRadian;
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  const double cd = std::cos(delta), sd = std::sin(delta);
  position = {r * cd * ca, r * cd * sa, r * sd};

  // Motions across and along the meridian and along the line of sight, in AU per day.
  const double p = parallax * daysPerJulianCentury;
  const double muA = pmRa * cd * 15.0 / p;
  const double muD = pmDec / p;
  const double v = radialVelocity * secondsPerDay / kilometresPerAu;
  velocity = {-muA * sa - muD * sd * ca + v * cd * ca,
              muA * ca - muD * sd * sa + v * cd * sa,
              muD * cd + v * sd};
}

void ApplySpaceMotion(double catalogDate, const Vector3& position, const Vector3& velocity,
                      double date, Vector3& result) {
  const double dt = date - catalogDate;
  for (int i = 0; i < 3; ++i) result[i] = position[i] + velocity[i] * dt;
}

void GeocentricVector(const Vector3& object, const Vector3& observer, Vector3& vector,
                      double& lightTime) {
  for (int i = 0; i < 3; ++i) vector[i] = object[i] - observer[i];
  lightTime = Length(vector) / speedOfLight;
}

void VectorToRaDec(const Vector3& vector, double& ra, double& dec) {
  const double rho = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1]);
  const double alpha = std::atan2(vector[1], vector[0]);
  const double delta = std::atan2(vector[2], rho);
  ra = alpha * arcsecondsPerRadian / arcsecondsPerHour;
  if (ra < 0.0) ra += 24.0;
  // A negative angle too small to survive the addition would give exactly 24; a y of -0 would give
  // -0. Both are the hour 0.
  if (ra >= 24.0) ra -= 24.0;
  if (ra == 0.0) ra = 0.0;
  dec = delta * arcsecondsPerRadian / 3600.0;
}

}  // namespace deskeph::ephemeris
