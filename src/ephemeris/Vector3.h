// Three-component vectors of the reductions: AU or AU/day, J2000.0 mean equator and equinox
// unless an operation says otherwise.
#pragma once

#include <array>
#include <cmath>

namespace deskeph::ephemeris {

using Vector3 = std::array<double, 3>;

inline double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

}  // namespace deskeph::ephemeris
