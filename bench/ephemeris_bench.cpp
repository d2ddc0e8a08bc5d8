// Cost of one EvaluateEphemeris call per body at full and reduced accuracy, of an Earth request
// that the cache serves, and of a single Chebyshev sum.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ephemeris/EphemerisTables.h"
#include "ephemeris/StoredEphemeris.h"

namespace {

using deskeph::ephemeris::Accuracy;
using deskeph::ephemeris::Ephemeris;
using deskeph::ephemeris::EvaluateChebyshev;
using deskeph::ephemeris::kEphemerisSpan;
using deskeph::ephemeris::SilentMessageSink;
using deskeph::ephemeris::Vector3;

// Steps the date through the span so that no call repeats the previous one's date: the compiler
// cannot hoist the work and every Earth request misses the cache.
double NextDate(double tdb) {
  tdb += 0.7316;
  if (tdb > kEphemerisSpan.lastDate) tdb -= 2.0 * kEphemerisSpan.halfSpan;
  return tdb;
}

// Arguments: body (0 to 10), accuracy level (1 full, 2 reduced), origin (0 barycentre, 1 Sun).
void BM_EvaluateEphemeris(benchmark::State& state) {
  SilentMessageSink sink;
  Ephemeris ephemeris(sink);
  const Accuracy accuracy = state.range(1) >= 2 ? Accuracy::kReduced : Accuracy::kFull;
  const auto body = static_cast<std::int16_t>(state.range(0));
  const auto origin = static_cast<std::int16_t>(state.range(2));
  double tdb = kEphemerisSpan.firstDate;
  Vector3 position{};
  Vector3 velocity{};
  for (auto _ : state) {
    tdb = NextDate(tdb);
    benchmark::DoNotOptimize(ephemeris.EvaluateEphemeris(tdb, body, origin, position, velocity, accuracy));
    benchmark::DoNotOptimize(position);
    benchmark::DoNotOptimize(velocity);
  }
}
BENCHMARK(BM_EvaluateEphemeris)
    ->ArgNames({"body", "level", "origin"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {1, 2}, {0}})
    ->Args({4, 1, 1})
    ->Args({4, 2, 1});

// The Earth again at the date of the previous request: the cache answers, only the velocity
// series is summed (origin 0) or nothing at all (origin 1).
void BM_EarthCacheHit(benchmark::State& state) {
  SilentMessageSink sink;
  Ephemeris ephemeris(sink);
  const Accuracy accuracy = state.range(0) >= 2 ? Accuracy::kReduced : Accuracy::kFull;
  const auto origin = static_cast<std::int16_t>(state.range(1));
  // Read through a volatile so the compiler must assume a new date each time. (DoNotOptimize on a
  // double lvalue is not used: with GCC it can clobber the value.)
  volatile double tdb = kEphemerisSpan.midDate + 12.345;
  Vector3 position{};
  Vector3 velocity{};
  ephemeris.EvaluateEphemeris(tdb, deskeph::ephemeris::kEarth, origin, position, velocity, accuracy);
  for (auto _ : state) {
    const double date = tdb;
    benchmark::DoNotOptimize(
        ephemeris.EvaluateEphemeris(date, deskeph::ephemeris::kEarth, origin, position, velocity, accuracy));
    benchmark::DoNotOptimize(position);
    benchmark::DoNotOptimize(velocity);
  }
}
BENCHMARK(BM_EarthCacheHit)->ArgNames({"level", "origin"})->ArgsProduct({{1, 2}, {0, 1}});

// One coordinate series of Mercury (200 terms at full accuracy).
void BM_EvaluateChebyshev(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  const double* coefficients = deskeph::ephemeris::kEphemerisTables[deskeph::ephemeris::kMercury].coefficients;
  double tau = -1.0;
  for (auto _ : state) {
    tau += 0.001;
    if (tau > 1.0) tau -= 2.0;
    benchmark::DoNotOptimize(EvaluateChebyshev(coefficients, n, tau));
  }
}
BENCHMARK(BM_EvaluateChebyshev)->Arg(6)->Arg(40)->Arg(120)->Arg(200);

}  // namespace
