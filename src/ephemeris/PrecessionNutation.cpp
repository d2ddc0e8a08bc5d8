#include "ephemeris/PrecessionNutation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "ephemeris/NutationTerms.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

namespace {

void MultiplyMatrixVector(const Matrix3& m, const Vector3& v, Vector3& out) {
  const Vector3 in = v;  // out may alias v
  for (int i = 0; i < 3; ++i) out[i] = Dot(m[i], in);
}

// One fundamental argument of the nutation series in radians: constant + whole revolutions
// (only their fraction, n t mod 1, enters) + the rest of the polynomial, all in arcseconds.
double FundamentalArgument(double constant, double revolutions, double linear, double quadratic,
                           double cubic, double t) {
  constexpr double revolution = 1296000.0;
  const double arcseconds = constant + std::fmod(revolutions * t, 1.0) * revolution + linear * t +
                            quadratic * t * t + cubic * t * t * t;
  return std::fmod(arcseconds, revolution) / arcsecondsPerRadian;
}

// Position of the sine or cosine of multiple k (-4 .. 4) of fundamental argument a (0 .. 4) in
// the tables that NutationAngles builds.
constexpr int kMultipleTableSize = 5 * 9;
constexpr int MultipleIndex(int a, int k) { return a * 9 + k + 4; }

// A term's non-zero multipliers as table positions, in the order l, l', F, D, Omega.
struct TermFactors {
  int count;
  std::array<std::uint8_t, 5> index;
};

constexpr std::array<TermFactors, kNutationTermCount> MakeTermFactors() {
  std::array<TermFactors, kNutationTermCount> all{};
  for (int row = 0; row < kNutationTermCount; ++row) {
    for (int a = 0; a < 5; ++a) {
      const int m = kNutationTerms[row].multipliers[a];
      if (m != 0) all[row].index[all[row].count++] = static_cast<std::uint8_t>(MultipleIndex(a, m));
    }
  }
  return all;
}
constexpr std::array<TermFactors, kNutationTermCount> kTermFactors = MakeTermFactors();

// The rows sorted by their number of non-zero multipliers (1 to 5): rows of group k are
// rows[start[k - 1]] .. rows[start[k] - 1]. Working through one group at a time spares a test
// per multiplier; each term still gets exactly its own sequence of angle additions.
struct TermGroups {
  std::array<std::int16_t, kNutationTermCount> rows;
  std::array<int, 6> start;
};

constexpr TermGroups MakeTermGroups() {
  TermGroups groups{};
  int next = 0;
  for (int k = 1; k <= 5; ++k) {
    groups.start[k - 1] = next;
    for (int row = 0; row < kNutationTermCount; ++row) {
      if (kTermFactors[row].count == k) groups.rows[next++] = static_cast<std::int16_t>(row);
    }
  }
  groups.start[5] = next;
  return groups;
}
constexpr TermGroups kTermGroups = MakeTermGroups();
static_assert(kTermGroups.start[5] == kNutationTermCount, "every term has 1 to 5 multipliers");

// Sine and cosine of the sum of count angles, by successive angle additions.
inline void TermAngle(const float* sines, const float* cosines, const std::uint8_t* index,
                      int count, float& sine, float& cosine) {
  float s = sines[index[0]];
  float c = cosines[index[0]];
  for (int k = 1; k < count; ++k) {
    const float sm = sines[index[k]];
    const float cm = cosines[index[k]];
    const float sn = s * cm + c * sm;
    c = c * cm - s * sm;
    s = sn;
  }
  sine = s;
  cosine = c;
}

// TermAngle for every term with exactly Count non-zero multipliers.
template <int Count>
void TermAngles(const float* sines, const float* cosines, float* termSines, float* termCosines) {
  for (int i = kTermGroups.start[Count - 1]; i < kTermGroups.start[Count]; ++i) {
    const int row = kTermGroups.rows[i];
    TermAngle(sines, cosines, kTermFactors[row].index.data(), Count, termSines[row],
              termCosines[row]);
  }
}

}  // namespace

double MeanObliquity(double t) {
  return 84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t;
}

void NutationAngles(double t, std::int16_t accuracyLevel, double& dpsi, double& deps) {
  // l, l', F, D, Omega.
  const double arguments[5] = {
      FundamentalArgument(485866.733, 1325.0, 715922.633, 31.310, 0.064, t),
      FundamentalArgument(1287099.804, 99.0, 1292581.224, -0.577, -0.012, t),
      FundamentalArgument(335778.877, 1342.0, 295263.137, -13.257, 0.011, t),
      FundamentalArgument(1072261.307, 1236.0, 1105601.328, -6.891, 0.019, t),
      FundamentalArgument(450160.280, -5.0, -482890.539, 7.455, 0.008, t),
  };

  // Sines and cosines of the multiples -4 .. 4 of every argument, in single precision, from one
  // sine and cosine per argument by the multiple-angle identities.
  float sines[kMultipleTableSize];
  float cosines[kMultipleTableSize];
  for (int a = 0; a < 5; ++a) {
    const float s = std::sin(static_cast<float>(arguments[a]));
    const float c = std::cos(static_cast<float>(arguments[a]));
    const float s2 = s * s;
    const float c2 = c * c;
    const float multipleSines[5] = {0.0f, s, 2.0f * s * c, (3.0f - 4.0f * s2) * s,
                                    4.0f * s * c * (1.0f - 2.0f * s2)};
    const float multipleCosines[5] = {1.0f, c, 1.0f - 2.0f * s2, (4.0f * c2 - 3.0f) * c,
                                      8.0f * c2 * (c2 - 1.0f) + 1.0f};
    for (int k = 0; k <= 4; ++k) {
      sines[MultipleIndex(a, k)] = multipleSines[k];
      sines[MultipleIndex(a, -k)] = -multipleSines[k];
      cosines[MultipleIndex(a, k)] = multipleCosines[k];
      cosines[MultipleIndex(a, -k)] = multipleCosines[k];
    }
  }

  // Sine and cosine of every term's argument.
  const int termCount = accuracyLevel >= 2 ? 4 : kNutationTermCount;
  float termSines[kNutationTermCount];
  float termCosines[kNutationTermCount];
  if (termCount == kNutationTermCount) {
    TermAngles<1>(sines, cosines, termSines, termCosines);
    TermAngles<2>(sines, cosines, termSines, termCosines);
    TermAngles<3>(sines, cosines, termSines, termCosines);
    TermAngles<4>(sines, cosines, termSines, termCosines);
    TermAngles<5>(sines, cosines, termSines, termCosines);
  } else {
    for (int row = 0; row < termCount; ++row) {
      const TermFactors& factors = kTermFactors[row];
      TermAngle(sines, cosines, factors.index.data(), factors.count, termSines[row],
                termCosines[row]);
    }
  }

  // Smallest terms first, so that the large ones do not swallow them; coefficients in single
  // precision, the sums in double.
  double sumLongitude = 0.0;
  double sumObliquity = 0.0;
  for (int row = termCount - 1; row >= kNutationRateCount; --row) {
    const NutationTerm& term = kNutationTerms[row];
    sumLongitude += static_cast<double>(term.longitude) * static_cast<double>(termSines[row]);
    sumObliquity += static_cast<double>(term.obliquity) * static_cast<double>(termCosines[row]);
  }
  const float tf = static_cast<float>(t);
  for (int row = std::min(termCount, kNutationRateCount) - 1; row >= 0; --row) {
    const NutationTerm& term = kNutationTerms[row];
    const float longitude = term.longitude + kNutationRates[row].longitude * tf;
    const float obliquity = term.obliquity + kNutationRates[row].obliquity * tf;
    sumLongitude += static_cast<double>(longitude) * static_cast<double>(termSines[row]);
    sumObliquity += static_cast<double>(obliquity) * static_cast<double>(termCosines[row]);
  }
  dpsi = sumLongitude * 0.0001;
  deps = sumObliquity * 0.0001;
}

void PrecessionNutation::Precess(double fromDate, const Vector3& v, double toDate, Vector3& out) {
  const bool sameDates =
      std::fabs(fromDate - lastFromDate_) < 1e-6 && std::fabs(toDate - lastToDate_) < 1e-6;
  const bool closeEnough = ephemeris_.accuracyLevel >= 2 &&
                           std::fabs(fromDate - lastFromDate_) < 1.0 &&
                           std::fabs(toDate - lastToDate_) < 1.0;
  if (!sameDates && !closeEnough) {
    const double bigT = (fromDate - j2000) / daysPerJulianCentury;
    const double t = (toDate - fromDate) / daysPerJulianCentury;
    const double w = 2306.2181 + 1.39656 * bigT - 0.000139 * bigT * bigT;
    const double zeta =
        (w * t + (0.30188 - 0.000344 * bigT) * t * t + 0.017998 * t * t * t) / arcsecondsPerRadian;
    const double z =
        (w * t + (1.09468 + 0.000066 * bigT) * t * t + 0.018203 * t * t * t) / arcsecondsPerRadian;
    const double theta = ((2004.3109 - 0.85330 * bigT - 0.000217 * bigT * bigT) * t +
                          (-0.42665 - 0.000217 * bigT) * t * t - 0.041833 * t * t * t) /
                         arcsecondsPerRadian;
    const double cz = std::cos(zeta), sz = std::sin(zeta);
    const double cZ = std::cos(z), sZ = std::sin(z);
    const double ct = std::cos(theta), st = std::sin(theta);
    precessionMatrix_ = {{{cz * ct * cZ - sz * sZ, -sz * ct * cZ - cz * sZ, -st * cZ},
                          {cz * ct * sZ + sz * cZ, -sz * ct * sZ + cz * cZ, -st * sZ},
                          {cz * st, -sz * st, ct}}};
    lastFromDate_ = fromDate;
    lastToDate_ = toDate;
  }
  MultiplyMatrixVector(precessionMatrix_, v, out);
}

void PrecessionNutation::Nutate(double date, const Vector3& v, Vector3& out) {
  const std::int16_t level = ephemeris_.accuracyLevel;
  if (!(level >= 2 && std::fabs(date - lastNutationDate_) < 1.0)) {
    const double t = (date - j2000) / daysPerJulianCentury;
    const double eps0 = MeanObliquity(t) / arcsecondsPerRadian;
    double dpsi = 0.0;
    double deps = 0.0;
    NutationAngles(t, level, dpsi, deps);
    dpsi /= arcsecondsPerRadian;
    deps /= arcsecondsPerRadian;
    const double eps = eps0 + deps;
    const double c0 = std::cos(eps0), s0 = std::sin(eps0);
    const double c1 = std::cos(eps), s1 = std::sin(eps);
    const double cp = std::cos(dpsi), sp = std::sin(dpsi);
    nutationMatrix_ = {{{cp, -sp * c0, -sp * s0},
                        {sp * c1, cp * c0 * c1 + s0 * s1, cp * s0 * c1 - c0 * s1},
                        {sp * s1, cp * c0 * s1 - s0 * c1, cp * s0 * s1 + c0 * c1}}};
    lastNutationDate_ = date;
  }
  MultiplyMatrixVector(nutationMatrix_, v, out);
}

}  // namespace deskeph::ephemeris
