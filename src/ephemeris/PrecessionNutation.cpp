#include "ephemeris/PrecessionNutation.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "ephemeris/NutationTerms.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

namespace {

void MultiplyMatrixVector(const Matrix3& m, const Vector3& v, Vector3& out) {
  const Vector3 in = v;  // out may alias v
  for (int i = 0; i < 3; ++i) out[i] = Dot(m[i], in);
}

// The two remainders of the fundamental arguments give the values of std::fmod, which is exact
// but costs more than the rest of the argument, for less (a zero result may differ in its sign,
// which never reaches the sums). Below 2^52 in magnitude the truncation to a 64-bit integer is
// exact and so are the subtractions; beyond it, and for infinities and NaN, std::fmod serves.
constexpr double kExactIntegerLimit = 4503599627370496.0;  // 2^52

// x mod 1 with the sign of x, as std::fmod(x, 1.0): x minus its integer part is exact.
inline double FractionOf(double x) {
  if (!(std::fabs(x) < kExactIntegerLimit)) return std::fmod(x, 1.0);
  return x - static_cast<double>(static_cast<std::int64_t>(x));
}

// x mod divisor with the sign of x, as std::fmod(x, divisor), for a positive whole divisor:
// x minus a whole multiple of the divisor is exact, and one correction step repairs a quotient
// that the rounded division put one off.
inline double RemainderOf(double x, double divisor) {
  if (!(std::fabs(x) < kExactIntegerLimit)) return std::fmod(x, divisor);
  const double quotient = static_cast<double>(static_cast<std::int64_t>(x / divisor));
  double remainder = x - quotient * divisor;
  if (x >= 0.0) {
    if (remainder < 0.0) {
      remainder += divisor;
    } else if (remainder >= divisor) {
      remainder -= divisor;
    }
  } else {
    if (remainder > 0.0) {
      remainder -= divisor;
    } else if (remainder <= -divisor) {
      remainder += divisor;
    }
  }
  return remainder;
}

// One fundamental argument of the nutation series in radians: constant + whole revolutions
// (only their fraction, n t mod 1, enters) + the rest of the polynomial, all in arcseconds.
inline double FundamentalArgument(double constant, double revolutions, double linear, double quadratic,
                           double cubic, double t) {
  constexpr double revolution = 1296000.0;
  const double arcseconds = constant + FractionOf(revolutions * t) * revolution + linear * t +
                            quadratic * t * t + cubic * t * t * t;
  return RemainderOf(arcseconds, revolution) / arcsecondsPerRadian;
}

// Position of the sine or cosine of multiple k (-4 .. 4) of fundamental argument a (0 .. 4) in
// the tables that NutationAngles builds.
constexpr int kMultipleTableSize = 5 * 9;
constexpr int MultipleIndex(int a, int k) { return a * 9 + k + 4; }

// The terms share parts of their arguments: the 106 terms have 28 different combinations of
// F, D and Omega and 13 of l and l'. Each combination's sine and cosine is built once per call, by
// successive angle additions over its non-zero multipliers, and a term that has both parts adds
// the two: 111 angle additions instead of 191.

// A combination of multiples of the arguments: the table positions of its non-zero multiples.
struct Combination {
  int count = 0;
  std::array<int, 3> index{};
};

// The distinct non-zero combinations of the arguments first .. last - 1 (of l, l', F, D, Omega)
// among the terms, in the order of the rows, and for every row the number of its combination
// (-1: all those multipliers are zero).
struct CombinationTable {
  int count = 0;
  std::array<Combination, kNutationTermCount> combinations{};
  std::array<int, kNutationTermCount> ofRow{};

  // How many combinations the first `rows` rows use (they are numbered in the order of the rows).
  constexpr int UsedByRows(int rows) const {
    int used = 0;
    for (int row = 0; row < rows; ++row) used = ofRow[row] + 1 > used ? ofRow[row] + 1 : used;
    return used;
  }
};

constexpr CombinationTable MakeCombinations(int first, int last) {
  CombinationTable table;
  for (int row = 0; row < kNutationTermCount; ++row) {
    Combination c;
    for (int a = first; a < last; ++a) {
      const int m = kNutationTerms[row].multipliers[a];
      if (m != 0) c.index[c.count++] = MultipleIndex(a, m);
    }
    table.ofRow[row] = -1;
    if (c.count == 0) continue;
    for (int k = 0; k < table.count && table.ofRow[row] < 0; ++k) {
      const Combination& known = table.combinations[k];
      if (known.count == c.count && known.index == c.index) table.ofRow[row] = k;
    }
    if (table.ofRow[row] < 0) {
      table.combinations[table.count] = c;
      table.ofRow[row] = table.count++;
    }
  }
  return table;
}

constexpr CombinationTable kAnomalyParts = MakeCombinations(0, 2);  // l, l'
constexpr CombinationTable kLunarParts = MakeCombinations(2, 5);    // F, D, Omega
static_assert(kAnomalyParts.count == 13 && kLunarParts.count == 28);
constexpr int kReducedRows = 4;

// (s, c) of the angle a + b from (s, c) of a and (sb, cb) of b.
[[gnu::always_inline]] inline void AddAngle(float sb, float cb, float& s, float& c) {
  const float sn = s * cb + c * sb;
  c = c * cb - s * sb;
  s = sn;
}

// The sines and cosines of the combinations, for one call.
struct CombinationValues {
  float anomalySine[kAnomalyParts.count];
  float anomalyCosine[kAnomalyParts.count];
  float lunarSine[kLunarParts.count];
  float lunarCosine[kLunarParts.count];
};

// The series is unrolled at compile time: every combination and every term becomes straight-line
// code with its table positions and coefficients as constants, so that they overlap.

// Builds combination K of the lunar (F, D, Omega) or the anomaly (l, l') table.
template <bool Lunar, int K>
[[gnu::always_inline]] inline void BuildCombination(const float* sines, const float* cosines,
                                                    CombinationValues& v) {
  constexpr Combination c = (Lunar ? kLunarParts : kAnomalyParts).combinations[K];
  float s = sines[c.index[0]];
  float co = cosines[c.index[0]];
  if constexpr (c.count > 1) AddAngle(sines[c.index[1]], cosines[c.index[1]], s, co);
  if constexpr (c.count > 2) AddAngle(sines[c.index[2]], cosines[c.index[2]], s, co);
  (Lunar ? v.lunarSine : v.anomalySine)[K] = s;
  (Lunar ? v.lunarCosine : v.anomalyCosine)[K] = co;
}

template <bool Lunar, std::size_t... K>
[[gnu::always_inline]] inline void BuildCombinations(std::index_sequence<K...>,
                                                     [[maybe_unused]] const float* sines,
                                                     [[maybe_unused]] const float* cosines,
                                                     [[maybe_unused]] CombinationValues& v) {
  (BuildCombination<Lunar, static_cast<int>(K)>(sines, cosines, v), ...);
}

// Adds term row: coefficient (longitude) x sin(argument) to sumLongitude and coefficient
// (obliquity) x cos(argument) to sumObliquity; tf is t in single precision for the rates.
template <int Row>
[[gnu::always_inline]] inline void AddTerm(const CombinationValues& v, float tf, double& sumLongitude,
                                           double& sumObliquity) {
  constexpr int anomaly = kAnomalyParts.ofRow[Row];
  constexpr int lunar = kLunarParts.ofRow[Row];
  static_assert(anomaly >= 0 || lunar >= 0, "a term without an argument");
  float s = 0.0f;
  float c = 0.0f;
  if constexpr (lunar >= 0) {
    s = v.lunarSine[lunar];
    c = v.lunarCosine[lunar];
    if constexpr (anomaly >= 0) AddAngle(v.anomalySine[anomaly], v.anomalyCosine[anomaly], s, c);
  } else {
    s = v.anomalySine[anomaly];
    c = v.anomalyCosine[anomaly];
  }
  float longitude = kNutationTerms[Row].longitude;
  float obliquity = kNutationTerms[Row].obliquity;
  if constexpr (Row < kNutationRateCount) {
    longitude += kNutationRates[Row].longitude * tf;
    obliquity += kNutationRates[Row].obliquity * tf;
  } else {
    static_cast<void>(tf);
  }
  sumLongitude += static_cast<double>(longitude) * static_cast<double>(s);
  sumObliquity += static_cast<double>(obliquity) * static_cast<double>(c);
}

// Builds the combinations that the first Count rows use, then adds the terms Count - 1 down to
// 0: the smallest first, so that the large ones do not swallow them.
template <int Count, std::size_t... I>
[[gnu::always_inline]] inline void AddTerms(std::index_sequence<I...>, const float* sines,
                                            const float* cosines, float tf, double& sumLongitude,
                                            double& sumObliquity) {
  CombinationValues v;
  BuildCombinations<true>(std::make_index_sequence<kLunarParts.UsedByRows(Count)>{}, sines, cosines, v);
  BuildCombinations<false>(std::make_index_sequence<kAnomalyParts.UsedByRows(Count)>{}, sines, cosines, v);
  (AddTerm<Count - 1 - static_cast<int>(I)>(v, tf, sumLongitude, sumObliquity), ...);
}

}  // namespace

// References: J. H. Lieske, T. Lederle, W. Fricke and B. Morando, Astronomy and Astrophysics 58,
// 1-16 (1977): the mean obliquity of the IAU (1976) system.
double MeanObliquity(double t) {
  return 84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t;
}

// References: the 1980 IAU theory of nutation, P. K. Seidelmann, Celestial Mechanics 27, 79-106
// (1982), its series from J. M. Wahr, Geophysical Journal of the Royal Astronomical Society 64,
// 705-727 (1981); the fundamental arguments l, l', F, D, Omega of the same theory.
void NutationAngles(double t, Accuracy accuracy, double& dpsi, double& deps) {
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

  // Coefficients in single precision, the sums in double; all 106 terms, or the four largest.
  const float tf = static_cast<float>(t);
  double sumLongitude = 0.0;
  double sumObliquity = 0.0;
  if (IsReduced(accuracy)) {
    AddTerms<kReducedRows>(std::make_index_sequence<kReducedRows>{}, sines, cosines, tf, sumLongitude,
                           sumObliquity);
  } else {
    AddTerms<kNutationTermCount>(std::make_index_sequence<kNutationTermCount>{}, sines, cosines,
                                 tf, sumLongitude, sumObliquity);
  }
  dpsi = sumLongitude * 0.0001;
  deps = sumObliquity * 0.0001;
}

// References: Lieske et al. (1977, above): the angles zeta, z and theta of the IAU (1976)
// precession between two arbitrary epochs.
void PrecessionNutation::Precess(double fromDate, const Vector3& v, double toDate, Vector3& out,
                                 Accuracy accuracy) {
  const bool sameDates =
      std::fabs(fromDate - lastFromDate_) < 1e-6 && std::fabs(toDate - lastToDate_) < 1e-6;
  const bool closeEnough = IsReduced(accuracy) &&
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

// References: the 1980 nutation (NutationAngles) about the 1976 mean obliquity (MeanObliquity).
void PrecessionNutation::Nutate(double date, const Vector3& v, Vector3& out, Accuracy accuracy) {
  if (!(IsReduced(accuracy) && std::fabs(date - lastNutationDate_) < 1.0)) {
    const double t = (date - j2000) / daysPerJulianCentury;
    const double eps0 = MeanObliquity(t) / arcsecondsPerRadian;
    double dpsi = 0.0;
    double deps = 0.0;
    NutationAngles(t, accuracy, dpsi, deps);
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
