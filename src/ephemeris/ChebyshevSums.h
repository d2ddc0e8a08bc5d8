// The sums of long Chebyshev series from their polynomials, for the stored ephemeris.
#pragma once

#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

// T(0) .. T(n - 1) at tau, n >= 9.
void ChebyshevPolynomials(double tau, int n, double* t);

// a(0)/2 + a(1) t(1) + ... + a(n - 1) t(n - 1), in four partial sums (n >= 1).
double ChebyshevSum(const double* a, const double* t, int n);

// The three sums ChebyshevSum(x), (y), (z), to the bit, with vector instructions where the
// processor has them (AVX).
Vector3 ChebyshevSum3(const double* x, const double* y, const double* z, const double* t, int n);

// The same without the vector instructions, and whether the vector form is taken here (for the
// test that holds the two to the same bits).
Vector3 ChebyshevSum3Scalar(const double* x, const double* y, const double* z, const double* t, int n);
bool ChebyshevSum3IsVector();

}  // namespace deskeph::ephemeris
