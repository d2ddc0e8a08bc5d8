// Cost of one place: the apparent place of Mars at full and at reduced accuracy, the apparent
// place of a catalog star, and the 106-term nutation series alone.
//
// Every iteration moves the date on by 0.37 day, wrapping inside the span of the stored
// ephemeris, so that the Earth cache, the precession and nutation matrices and the light-time
// iteration work as they do for a tabulated report and are not simply served from the last call.
// (At reduced accuracy the matrices are still reused for dates less than a day apart, as the
// program does.)
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/TimeAndVectors.h"

namespace {

using namespace deskeph::ephemeris;

constexpr double kStep = 0.37;
constexpr double kFirst = 2448241.0;
constexpr double kLast = 2448640.0;

double NextDate(double jd) {
  jd += kStep;
  return jd > kLast ? jd - (kLast - kFirst) : jd;
}

class AlpheratzSource final : public StarSource {
 public:
  bool StarInSlot(int slot, StarPlaceData& out) const override {
    if (slot != 1) return false;
    out = {0.1397958333, 29.0904388889, 1.039, -16.33, 0.024, -12.0, 2.06};
    return true;
  }
};

void ComputePlaces(benchmark::State& state, std::int16_t level, std::int16_t objectCode) {
  SilentMessageSink sink;
  Ephemeris ephemeris(sink);
  const Accuracy accuracy = level >= 2 ? Accuracy::kReduced : Accuracy::kFull;
  PrecessionNutation rotations;
  AlpheratzSource stars;
  PlaceComputation places(ephemeris, rotations, stars);
  double jd = kFirst;
  for (auto _ : state) {
    double ra = 0.0, dec = 0.0, distance = 0.0, parallax = 0.0, semidiameter = 0.0;
    double magnitude = 0.0;
    const std::int16_t status = places.ComputePlace(jd, kApparent, objectCode, ra, dec, distance,
                                                    parallax, semidiameter, magnitude, accuracy);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(ra);
    benchmark::DoNotOptimize(dec);
    jd = NextDate(jd);
  }
}

void BM_ApparentMarsFullAccuracy(benchmark::State& state) { ComputePlaces(state, 1, kMars); }
void BM_ApparentMarsReducedAccuracy(benchmark::State& state) { ComputePlaces(state, 2, kMars); }
void BM_ApparentStarFullAccuracy(benchmark::State& state) { ComputePlaces(state, 1, -1); }

void BM_NutationAngles106Terms(benchmark::State& state) {
  double jd = kFirst;
  for (auto _ : state) {
    double dpsi = 0.0, deps = 0.0;
    NutationAngles((jd - j2000) / daysPerJulianCentury, Accuracy::kFull, dpsi, deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
    jd = NextDate(jd);
  }
}

BENCHMARK(BM_ApparentMarsFullAccuracy);
BENCHMARK(BM_ApparentMarsReducedAccuracy);
BENCHMARK(BM_ApparentStarFullAccuracy);
BENCHMARK(BM_NutationAngles106Terms);

}  // namespace
