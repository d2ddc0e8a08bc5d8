#include "ephemeris/ChebyshevSums.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace deskeph::ephemeris {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// ChebyshevSum of the three series at once, where the processor has AVX: the four partial sums
// of a series are the four lanes of one vector (lane 0 s1, 1 s2, 2 s3, 3 s0), each lane taking
// its terms in the same order with the same separate multiplications and additions, so that the
// sums are those of ChebyshevSum to the bit.
[[gnu::target("avx")]] Vector3 ChebyshevSum3Avx(const double* x, const double* y, const double* z, const double* t,
                                                int n) {
  __m256d sx = _mm256_set_pd(0.5 * x[0], 0.0, 0.0, 0.0);  // lanes 3, 2, 1, 0
  __m256d sy = _mm256_set_pd(0.5 * y[0], 0.0, 0.0, 0.0);
  __m256d sz = _mm256_set_pd(0.5 * z[0], 0.0, 0.0, 0.0);
  int k = 1;
  for (; k + 3 < n; k += 4) {
    const __m256d tk = _mm256_loadu_pd(t + k);
    sx = _mm256_add_pd(sx, _mm256_mul_pd(_mm256_loadu_pd(x + k), tk));
    sy = _mm256_add_pd(sy, _mm256_mul_pd(_mm256_loadu_pd(y + k), tk));
    sz = _mm256_add_pd(sz, _mm256_mul_pd(_mm256_loadu_pd(z + k), tk));
  }
  double lx[4], ly[4], lz[4];
  _mm256_storeu_pd(lx, sx);
  _mm256_storeu_pd(ly, sy);
  _mm256_storeu_pd(lz, sz);
  for (; k < n; ++k) {
    lx[0] += x[k] * t[k];
    ly[0] += y[k] * t[k];
    lz[0] += z[k] * t[k];
  }
  return Vector3{(lx[3] + lx[0]) + (lx[1] + lx[2]), (ly[3] + ly[0]) + (ly[1] + ly[2]),
                 (lz[3] + lz[0]) + (lz[1] + lz[2])};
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
