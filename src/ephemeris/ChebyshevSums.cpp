#include "ephemeris/ChebyshevSums.h"

namespace deskeph::ephemeris {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// ChebyshevSum of the three series at once, where the processor has AVX: the four partial sums
// of a series are the four lanes of one vector (lane 0 s1, 1 s2, 2 s3, 3 s0), each lane taking
// its terms in the same order with the same separate multiplications and additions, so that the
// sums are those of ChebyshevSum to the bit.
using Lanes = double __attribute__((vector_size(32), aligned(8)));

[[gnu::target("avx")]] Vector3 ChebyshevSum3Avx(const double* x, const double* y, const double* z, const double* t,
                                                int n) {
  Lanes sx = {0.0, 0.0, 0.0, 0.5 * x[0]};
  Lanes sy = {0.0, 0.0, 0.0, 0.5 * y[0]};
  Lanes sz = {0.0, 0.0, 0.0, 0.5 * z[0]};
  int k = 1;
  for (; k + 3 < n; k += 4) {
    Lanes tk, xk, yk, zk;
    __builtin_memcpy(&tk, t + k, sizeof tk);
    __builtin_memcpy(&xk, x + k, sizeof xk);
    __builtin_memcpy(&yk, y + k, sizeof yk);
    __builtin_memcpy(&zk, z + k, sizeof zk);
    sx += xk * tk;
    sy += yk * tk;
    sz += zk * tk;
  }
  for (; k < n; ++k) {
    sx[0] += x[k] * t[k];
    sy[0] += y[k] * t[k];
    sz[0] += z[k] * t[k];
  }
  return Vector3{(sx[3] + sx[0]) + (sx[1] + sx[2]), (sy[3] + sy[0]) + (sy[1] + sy[2]),
                 (sz[3] + sz[0]) + (sz[1] + sz[2])};
}

#endif

#if defined(__x86_64__) && defined(__GNUC__)
const bool kHasAvx = __builtin_cpu_supports("avx");
#else
constexpr bool kHasAvx = false;
#endif

}  // namespace

// T(0) .. T(n - 1) at tau. T(8 + m) = 2 T(8) T(m) - T(|8 - m|) makes eight recurrences that
// run side by side, instead of one chain in which every step waits for the one before.
void ChebyshevPolynomials(double tau, int n, double* t) {
  t[0] = 1.0;
  t[1] = tau;
  t[2] = 2.0 * tau * tau - 1.0;
  t[3] = 2.0 * tau * t[2] - tau;
  t[4] = 2.0 * t[2] * t[2] - 1.0;
  t[5] = 2.0 * t[2] * t[3] - tau;
  t[6] = 2.0 * t[3] * t[3] - 1.0;
  t[7] = 2.0 * t[3] * t[4] - tau;
  t[8] = 2.0 * t[4] * t[4] - 1.0;
  const double twiceT8 = 2.0 * t[8];
  for (int k = 9; k < n; ++k) t[k] = twiceT8 * t[k - 8] - t[k >= 16 ? k - 16 : 16 - k];
}

// a(0)/2 + a(1) T(1) + ... + a(n - 1) T(n - 1), in four partial sums that do not wait for each
// other (the compiler pairs them into vector operations).
double ChebyshevSum(const double* a, const double* t, int n) {
  double s0 = 0.5 * a[0], s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int k = 1;
  for (; k + 3 < n; k += 4) {
    s1 += a[k] * t[k];
    s2 += a[k + 1] * t[k + 1];
    s3 += a[k + 2] * t[k + 2];
    s0 += a[k + 3] * t[k + 3];
  }
  for (; k < n; ++k) s1 += a[k] * t[k];
  return (s0 + s1) + (s2 + s3);
}

Vector3 ChebyshevSum3Scalar(const double* x, const double* y, const double* z, const double* t, int n) {
  return Vector3{ChebyshevSum(x, t, n), ChebyshevSum(y, t, n), ChebyshevSum(z, t, n)};
}

Vector3 ChebyshevSum3(const double* x, const double* y, const double* z, const double* t, int n) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasAvx) return ChebyshevSum3Avx(x, y, z, t, n);
#endif
  return ChebyshevSum3Scalar(x, y, z, t, n);
}

bool ChebyshevSum3IsVector() { return kHasAvx; }

}  // namespace deskeph::ephemeris
