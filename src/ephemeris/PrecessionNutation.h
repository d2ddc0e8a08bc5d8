// Precession (IAU 1976, Lieske's zeta, z, theta) and nutation (1980 IAU theory) of vectors
// referred to the mean equator and equinox of J2000.0, with the mean obliquity of the ecliptic.
#pragma once

#include <array>
#include <cstdint>

#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

using Matrix3 = std::array<Vector3, 3>;

// Mean obliquity of the ecliptic in arcseconds; t in Julian centuries from J2000.0 (TDB).
double MeanObliquity(double t);

// Nutation in longitude dpsi and in obliquity deps, arcseconds, at t Julian centuries from J2000.0.
// At full accuracy all 106 terms are summed; reduced, only the four largest.
void NutationAngles(double t, Accuracy accuracy, double& dpsi, double& deps);

// The two rotations of an apparent place. Each keeps the last matrix it built and reuses it for
// nearby dates, more loosely at reduced accuracy; that reuse is part of the results.
// One instance for the whole run; each call is at the accuracy its caller gives.
class PrecessionNutation {
 public:
  PrecessionNutation() = default;

  // Rotates v from the mean equator and equinox of fromDate to those of toDate (Julian dates).
  void Precess(double fromDate, const Vector3& v, double toDate, Vector3& out, Accuracy accuracy);

  // Rotates v from the mean to the true equator and equinox of date (Julian date).
  void Nutate(double date, const Vector3& v, Vector3& out, Accuracy accuracy);

 private:
  static constexpr Matrix3 kIdentity{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

  double lastFromDate_ = 0.0;
  double lastToDate_ = 0.0;
  Matrix3 precessionMatrix_ = kIdentity;
  double lastNutationDate_ = 0.0;
  Matrix3 nutationMatrix_ = kIdentity;
};

}  // namespace deskeph::ephemeris
