#include "ephemeris/ChebyshevSums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace deskeph::ephemeris {
namespace {

// The vector sums must be the scalar ones to the bit: the tables print the same digits whichever
// the processor takes. Every length of the tables' long series and the lengths around them, with
// coefficients of the sizes the tables hold.
TEST(ChebyshevSums, VectorSumsAreTheScalarOnesToTheBit) {
  if (!ChebyshevSum3IsVector()) GTEST_SKIP() << "this processor takes the scalar sums";
  std::mt19937_64 random(1991);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 1);
  for (int n = 16; n <= 200; ++n) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<double> x(n), y(n), z(n), t(n);
      for (int k = 0; k < n; ++k) {
        x[k] = std::ldexp(unit(random), exponent(random));
        y[k] = std::ldexp(unit(random), exponent(random));
        z[k] = std::ldexp(unit(random), exponent(random));
      }
      ChebyshevPolynomials(unit(random), n, t.data());
      const Vector3 vector = ChebyshevSum3(x.data(), y.data(), z.data(), t.data(), n);
      const Vector3 scalar = ChebyshevSum3Scalar(x.data(), y.data(), z.data(), t.data(), n);
      ASSERT_EQ(std::memcmp(vector.data(), scalar.data(), sizeof vector), 0) << "n = " << n;
    }
  }
}

}  // namespace
}  // namespace deskeph::ephemeris
