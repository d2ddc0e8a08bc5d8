// A year's occultations by the Moon (the 2024 tables; the planets and the built-in stars brighter
// than 4.5, as the occultations report takes them by default), without and with the local
// circumstances at a place, and a year's transits of Mercury and Venus (2019), each run on fresh
// program objects, as a process has them. Counters: the occultations or transits found.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "cli/OccultationTargets.h"
#include "ephemeris/DayNumber.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/YearFile.h"
#include "events/Occultations.h"
#include "events/Transits.h"

namespace {

using namespace deskeph;

const std::string kDataDirectory = DESKEPH_DATA_DIR;

double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

void Occultations(benchmark::State& state, bool local) {
  const ephemeris::YearLoadResult year = ephemeris::LoadYearEphemeris(2024, kDataDirectory);
  if (!year.loaded) {
    state.SkipWithError(year.error.c_str());
    return;
  }
  const std::optional<ephemeris::GeodeticPlace> place =
      local ? std::optional<ephemeris::GeodeticPlace>(ephemeris::GeodeticPlace{50.11, 8.68, 100.0}) : std::nullopt;
  std::size_t found = 0;
  for (auto _ : state) {
    ephemeris::SilentMessageSink sink;
    ephemeris::Ephemeris ephemeris(sink, year.loaded->Value());
    ephemeris::PrecessionNutation precessionNutation;
    const catalog::CatalogMemory memory = catalog::MakeBuiltInCatalogMemory();
    catalog::CatalogStarSource stars(memory);
    ephemeris::PlaceComputation places(ephemeris, precessionNutation, stars);
    const auto targets = cli::OccultationTargets(memory, true, true, cli::kOccultationMagnitudeLimit);
    found = events::FindOccultations(ephemeris, places, targets, NewYear(2024), NewYear(2025), place).rows.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["occultations"] = static_cast<double>(found);
}

void Transits(benchmark::State& state, bool local) {
  const ephemeris::YearLoadResult year = ephemeris::LoadYearEphemeris(2019, kDataDirectory);
  if (!year.loaded) {
    state.SkipWithError(year.error.c_str());
    return;
  }
  const std::optional<ephemeris::GeodeticPlace> place =
      local ? std::optional<ephemeris::GeodeticPlace>(ephemeris::GeodeticPlace{50.11, 8.68, 100.0}) : std::nullopt;
  std::size_t found = 0;
  for (auto _ : state) {
    ephemeris::SilentMessageSink sink;
    ephemeris::Ephemeris ephemeris(sink, year.loaded->Value());
    ephemeris::PrecessionNutation precessionNutation;
    const catalog::CatalogMemory memory = catalog::MakeBuiltInCatalogMemory();
    catalog::CatalogStarSource stars(memory);
    ephemeris::PlaceComputation places(ephemeris, precessionNutation, stars);
    found = events::FindTransits(ephemeris, places, NewYear(2019), NewYear(2020), place).rows.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["transits"] = static_cast<double>(found);
}

BENCHMARK_CAPTURE(Occultations, global, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Occultations, local, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, global, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, local, true)->Unit(benchmark::kMillisecond);

}  // namespace
