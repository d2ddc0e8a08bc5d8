// The phenomena of the built-in year 1991 (January 1 0h UT to January 1 0h UT, as the events report
// searches them), all groups and one group at a time; a fresh cache of places for every run, as a
// process has. Counters: the rows found and the apparent places computed per run.
#include <benchmark/benchmark.h>

#include "ephemeris/PlaceComputation.h"
#include "catalog/ZodiacStars.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/Phenomena.h"
#include "reports/PhysicalEphemeris.h"

namespace {

using namespace deskeph;

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

void Phenomena(benchmark::State& state, int group) {
  ephemeris::SilentMessageSink sink;
  ephemeris::Ephemeris ephemeris(sink);
  ephemeris::PrecessionNutation precessionNutation;
  NoStars stars;
  ephemeris::PlaceComputation places(ephemeris, precessionNutation, stars);
  events::EventGroups groups;
  const auto zodiac = catalog::ZodiacStars();
  groups.zodiacStars.assign(zodiac.begin(), zodiac.end());
  if (group >= 0) {
    for (bool& on : groups.on) on = false;
    groups.on[group] = true;
  }
  const double start = 2448257.5 + ephemeris::deltaT / 86400.0;
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = events::FindPhenomena(places, ephemeris, start, start + 365.0, groups, [&](std::int16_t body, double jd) {
             return reports::PhysicalMagnitude(ephemeris, precessionNutation, jd, body);
           }).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK_CAPTURE(Phenomena, all, -1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, phases, static_cast<int>(events::EventGroup::kPhases))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, seasons, static_cast<int>(events::EventGroup::kSeasons))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, apsides, static_cast<int>(events::EventGroup::kApsides))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, planets, static_cast<int>(events::EventGroup::kPlanets))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, moon, static_cast<int>(events::EventGroup::kMoon))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Phenomena, stars, static_cast<int>(events::EventGroup::kStars))->Unit(benchmark::kMillisecond);

}  // namespace
