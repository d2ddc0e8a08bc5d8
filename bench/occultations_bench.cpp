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

// One search over a year of the tables, on fresh program objects each time; counter: what it found.
template <typename Search>
void YearSearch(benchmark::State& state, int tablesYear, bool local, const char* counter, Search search) {
  const ephemeris::YearLoadResult year = ephemeris::LoadYearEphemeris(tablesYear, kDataDirectory);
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
    found = search(ephemeris, places, memory, ephemeris::NewYear(tablesYear), ephemeris::NewYear(tablesYear + 1), place);
    benchmark::DoNotOptimize(found);
  }
  state.counters[counter] = static_cast<double>(found);
}

void Occultations(benchmark::State& state, bool local) {
  YearSearch(state, 2024, local, "occultations",
             [](ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places,
                const catalog::CatalogMemory& memory, double start, double end,
                const std::optional<ephemeris::GeodeticPlace>& place) {
               const auto targets = cli::OccultationTargets(memory, true, true, cli::kOccultationMagnitudeLimit);
               return events::FindOccultations(ephemeris, places, targets, start, end, place).rows.size();
             });
}

void Transits(benchmark::State& state, bool local) {
  YearSearch(state, 2019, local, "transits",
             [](ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, const catalog::CatalogMemory&,
                double start, double end, const std::optional<ephemeris::GeodeticPlace>& place) {
               return events::FindTransits(ephemeris, places, start, end, place).rows.size();
             });
}

BENCHMARK_CAPTURE(Occultations, global, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Occultations, local, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, global, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, local, true)->Unit(benchmark::kMillisecond);

}  // namespace
