// Cost of the sky from a place: one topocentric state of the Moon (place, sidereal time,
// observer, horizon), a year of the Moon's exact rise, transit and set at 52.5 N, and one night
// of tonight at 40 N.
#include <benchmark/benchmark.h>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/ExactRiseSet.h"
#include "events/ObserverSky.h"
#include "reports/Tonight.h"

namespace {

using namespace deskeph;

struct Objects {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris{messages};
  ephemeris::PrecessionNutation rotations;
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
};

void MoonState(benchmark::State& state) {
  Objects objects;
  const events::ObserverSky sky(objects.places, objects.ephemeris, {52.5, 13.4, 0.0}, ephemeris::kMoon);
  double jd = 2448258.0;
  for (auto _ : state) {
    events::SkyState s;
    benchmark::DoNotOptimize(sky.At(jd, s));
    jd += 0.0837;
    // The step of 0.0837 day is about two hours, so consecutive calls ask for different dates. The
    // 362 days take 4325 steps, after which the same dates come round again.
    if (jd > 2448620.0) jd = 2448258.0;
  }
}
BENCHMARK(MoonState);

void MoonExactYear(benchmark::State& state) {
  Objects objects;
  const events::ObserverSky sky(objects.places, objects.ephemeris, {52.5, 13.4, 0.0}, ephemeris::kMoon);
  events::ExactRiseSetRequest request;
  // One iteration covers the whole year, so the reported time is for 365 days, not for a single
  // day.
  request.firstDayUt = 2448257.5;
  request.days = 365;
  request.upperLimb = true;
  for (auto _ : state) benchmark::DoNotOptimize(events::ComputeExactRiseSet(sky, objects.ephemeris, request));
}
BENCHMARK(MoonExactYear)->Unit(benchmark::kMillisecond);

void TonightAt40North(benchmark::State& state) {
  Objects objects;
  // The date and place stay the same and Objects is built once, so whatever it keeps between calls
  // carries over into the next iteration.
  for (auto _ : state) {
    benchmark::DoNotOptimize(reports::ComputeTonight(objects.places, objects.ephemeris, objects.rotations,
                                                     {40.0, -90.0, 0.0}, 2448601.25));
  }
}
BENCHMARK(TonightAt40North)->Unit(benchmark::kMillisecond);

}  // namespace
