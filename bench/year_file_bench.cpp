// Cost of reading a year file at start: the whole load (open, read, checksum, checks, copy of the
// coefficients) and the checks alone on bytes already in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ephemeris/YearFile.h"

namespace {

using namespace deskeph::ephemeris;

const std::string kDataDirectory = DESKEPH_DATA_DIR;

void BM_LoadYearEphemeris(benchmark::State& state) {
  for (auto _ : state) {
    YearLoadResult result = LoadYearEphemeris(2027, kDataDirectory);
    if (!result.loaded) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_LoadYearEphemeris)->Unit(benchmark::kMicrosecond);

void BM_ParseYearFile(benchmark::State& state) {
  std::ifstream in(YearFilePath(kDataDirectory, 2027), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (auto _ : state) {
    LoadedYearEphemeris loaded;
    benchmark::DoNotOptimize(ParseYearFile(bytes, 2027, "2027.eph", loaded));
  }
}
BENCHMARK(BM_ParseYearFile)->Unit(benchmark::kMicrosecond);

}  // namespace
