// Evaluation of the stored ephemeris: the Chebyshev sum, the choice of sub-interval and
// coefficient count, the origin rules and the cache of the Earth's barycentric position.
#include "ephemeris/StoredEphemeris.h"

#include <cmath>

#include "ephemeris/ChebyshevSums.h"

namespace deskeph::ephemeris {

namespace {

// Earth positions computed within this many days count as the same date for the cache.
constexpr double kCacheDateTolerance = 1e-8;

// Coefficients per series at the given accuracy.
std::int16_t SeriesLength(const EphemerisTable& table, Accuracy accuracy) {
  return IsReduced(accuracy) ? table.reducedCount : table.coefficientCount;
}

// Longest series of the tables (Mercury's).
constexpr int kMaxSeriesLength = 200;

// The three coordinate series x, y, z (n coefficients each) at tau by the recurrence of
// EvaluateChebyshev, run for the three side by side. Each step is grouped as
// (a(j) - B2) + x2 B1: a(j) - B2 does not wait for the previous step. Best for short series.
Vector3 ClenshawSum3(const double* x, const double* y, const double* z, int n, double tau) {
  double bx1 = x[n - 1], by1 = y[n - 1], bz1 = z[n - 1];
  double bx2 = 0.0, by2 = 0.0, bz2 = 0.0;
  double bx3 = 0.0, by3 = 0.0, bz3 = 0.0;
  const double x2 = 2.0 * tau;
  for (int j = n - 2; j >= 0; --j) {
    const double nextX = (x[j] - bx2) + x2 * bx1;
    const double nextY = (y[j] - by2) + x2 * by1;
    const double nextZ = (z[j] - bz2) + x2 * bz1;
    bx3 = bx2, by3 = by2, bz3 = bz2;
    bx2 = bx1, by2 = by1, bz2 = bz1;
    bx1 = nextX, by1 = nextY, bz1 = nextZ;
  }
  return Vector3{(bx1 - bx3) / 2.0, (by1 - by3) / 2.0, (bz1 - bz3) / 2.0};
}

// Series at least this long are summed from the polynomials, shorter ones by the recurrence.
constexpr int kPolynomialSumLength = 16;

// The three coordinate series x, y, z (n coefficients each) at tau.
// Long series: the polynomials are computed once for the three coordinates and summed in
// partial sums that overlap, which makes Mercury's 200 terms about a third faster than the
// recurrence. Either way the value is that of EvaluateChebyshev within 1e-14 AU (measured over the
// span: 2e-15 for Mercury, 7e-15 for Pluto at 30 AU). A series longer than the polynomial buffer
// (no table has one) takes the recurrence.
Vector3 EvaluateChebyshev3(const double* x, const double* y, const double* z, std::int16_t n,
                           double tau) {
  if (n < kPolynomialSumLength || n > kMaxSeriesLength) return ClenshawSum3(x, y, z, n, tau);
  double t[kMaxSeriesLength];
  ChebyshevPolynomials(tau, n, t);
  return ChebyshevSum3(x, y, z, t, n);
}

// Table value at TDB date tdb (inside the span), with n coefficients per series.
// tauSpan = (tdb - midDate) / halfSpan serves the one-interval tables directly.
Vector3 EvaluateTable(const EphemerisTable& table, const EphemerisSpan& span, double tdb,
                      double tauSpan, std::int16_t n) {
  const int s = table.subintervalCount;
  const int fullCount = table.coefficientCount;
  int k = 0;
  double tau = tauSpan;
  if (s > 1) {
    const double h = span.halfSpan / s;
    k = static_cast<int>((tdb - span.firstDate) / (2.0 * h));
    // lastDate itself falls one past the last sub-interval; it is its end, tau = +1.
    if (k > s - 1) k = s - 1;
    const double centre = span.firstDate + 2.0 * h * k + h;
    tau = (tdb - centre) / h;
  }
  const double* x = table.coefficients + k * fullCount;
  return EvaluateChebyshev3(x, x + s * fullCount, x + 2 * s * fullCount, n, tau);
}

}  // namespace

double EvaluateChebyshev(const double* coefficients, std::int16_t n, double tau) {
  double b1 = coefficients[n - 1];
  double b2 = 0.0;
  double b3 = 0.0;
  const double x2 = 2.0 * tau;
  for (int j = n - 2; j >= 0; --j) {
    const double next = coefficients[j] + x2 * b1 - b2;
    b3 = b2;
    b2 = b1;
    b1 = next;
  }
  // b1 is b(0) and b3 is b(2): a(0)/2 + tau b(1) - b(2).
  return (b1 - b3) / 2.0;
}

std::int16_t Ephemeris::EvaluateEphemeris(double tdb, std::int16_t body, std::int16_t origin,
                                          Vector3& position, Vector3& velocity, Accuracy accuracy) {
  // A NaN date compares false both ways; it is refused with the first message rather than
  // reaching the sub-interval arithmetic.
  const EphemerisSpan& span = span_;
  if (!(tdb >= span.firstDate)) {
    messages_.OutsideSpan(SpanSide::kBefore);
    return 1;
  }
  if (span.lastDate < tdb) {
    messages_.OutsideSpan(SpanSide::kAfter);
    return 2;
  }

  velocity = Vector3{0.0, 0.0, 0.0};
  const double tauSpan = (tdb - span.midDate) / span.halfSpan;
  if (body < kSun || body > kMoon) body = kSun;

  const EphemerisTable& sunTable = tables_[kSun];
  if (body == kSun) {
    // The Sun is its own origin exactly, never the difference of two evaluations.
    if (origin == kSunCentre) {
      position = Vector3{0.0, 0.0, 0.0};
    } else {
      position = EvaluateTable(sunTable, span, tdb, tauSpan, SeriesLength(sunTable, accuracy));
    }
    return 0;
  }

  const EphemerisTable& earthTable = tables_[kEarth];
  const bool cacheServes = std::fabs(tdb - earthCache_.date) < kCacheDateTolerance &&
                           // A position at full accuracy serves a reduced one, not the other way.
                           (IsReduced(accuracy) || !IsReduced(earthCache_.accuracy));
  if (body == kEarth) {
    if (cacheServes) {
      position = earthCache_.position;
    } else {
      position = EvaluateTable(earthTable, span, tdb, tauSpan, SeriesLength(earthTable, accuracy));
      earthCache_.date = tdb;
      earthCache_.accuracy = accuracy;
      earthCache_.position = position;
    }
    if (origin == kBarycentre) {
      const EphemerisTable& velocityTable = tables_[kEarthVelocityTable];
      velocity = EvaluateTable(velocityTable, span, tdb, tauSpan, SeriesLength(velocityTable, accuracy));
    }
  } else if (body == kMoon) {
    // The table is geocentric; the Earth part reuses the cache but does not refill it.
    const EphemerisTable& moonTable = tables_[kMoon];
    const Vector3 earth = cacheServes ? earthCache_.position
                                      : EvaluateTable(earthTable, span, tdb, tauSpan,
                                                      SeriesLength(earthTable, accuracy));
    const Vector3 moon = EvaluateTable(moonTable, span, tdb, tauSpan, SeriesLength(moonTable, accuracy));
    for (int i = 0; i < 3; ++i) position[i] = moon[i] + earth[i];
  } else {
    const EphemerisTable& table = tables_[body];
    position = EvaluateTable(table, span, tdb, tauSpan, SeriesLength(table, accuracy));
  }

  if (origin != kBarycentre) {
    const Vector3 sun = EvaluateTable(sunTable, span, tdb, tauSpan, SeriesLength(sunTable, accuracy));
    for (int i = 0; i < 3; ++i) position[i] -= sun[i];
  }
  return 0;
}

}  // namespace deskeph::ephemeris
