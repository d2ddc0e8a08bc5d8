// Cost of the three pictures in the program: the planets' year at 50 N (its rows and its chart),
// the sky at one instant (the rows of every body and star, and the chart), and the path of the
// total eclipse of 1991 Jul 11 (the built-in tables) with its map.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "shell/CoastlineFile.h"
#include "views/EclipseMap.h"
#include "views/PlanetsYearChart.h"
#include "views/SkyChart.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/EclipsePaths.h"
#include "events/Eclipses.h"
#include "reports/PlanetsYear.h"
#include "reports/SkyAtInstant.h"

namespace {

using namespace deskeph;

// Members are constructed in order of declaration, and the initialisers use members above their
// own: ephemeris needs messages, stars needs catalog, places needs ephemeris, rotations and stars.
// Moving one above a member it uses would hand over an object not yet constructed.
struct Objects {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris{messages};
  ephemeris::PrecessionNutation rotations;
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
};

reports::PlanetsYearRequest FiftyNorth() {
  reports::PlanetsYearRequest request;
  request.place = {50.0, 0.0, 0.0};
  request.firstDayUt = 2448257.5;  // 1991 Jan 1 0h UT
  // 1991 is not a leap year, so 365 days from 2448257.5 end at 2448622.5, 1992 Jan 1 0h UT.
  request.days = 365;
  return request;
}

void PlanetsYearRows(benchmark::State& state) {
  Objects objects;
  // The objects are built before the loop, so their construction is not timed.
  for (auto _ : state) benchmark::DoNotOptimize(reports::ComputePlanetsYear(objects.places, objects.ephemeris, FiftyNorth()));
}
BENCHMARK(PlanetsYearRows)->Unit(benchmark::kMillisecond);

void PlanetsYearChart(benchmark::State& state) {
  Objects objects;
  // The rows are computed once ahead of the loop, so that only the drawing is timed.
  const reports::PlanetsYear year = reports::ComputePlanetsYear(objects.places, objects.ephemeris, FiftyNorth());
  // The start date and the place repeat those of FiftyNorth and have to change together with it.
  for (auto _ : state) benchmark::DoNotOptimize(cli::PlanetsYearSvg(year, 2448257.5, cli::ChartPlace{50.0, 0.0, 0}));
}
BENCHMARK(PlanetsYearChart)->Unit(benchmark::kMillisecond);

void SkyAtOneInstant(benchmark::State& state) {
  Objects objects;
  for (auto _ : state) {
    // 2448258.2 is 0.7 day after 1991 Jan 1 0h, that is 16h 48m. SkyChart draws the same place and
    // instant, so the two costs belong to one sky.
    benchmark::DoNotOptimize(reports::ComputeSkyAtInstant(objects.places, objects.ephemeris, objects.rotations,
                                                          objects.catalog, {50.0, 10.0, 0.0}, 2448258.2, 5.0));
  }
}
BENCHMARK(SkyAtOneInstant)->Unit(benchmark::kMillisecond);

void SkyChart(benchmark::State& state) {
  Objects objects;
  const reports::SkyAtInstant sky = reports::ComputeSkyAtInstant(objects.places, objects.ephemeris, objects.rotations,
                                                                 objects.catalog, {50.0, 10.0, 0.0}, 2448258.2, 5.0);
  cli::SkyChartSettings settings;
  settings.place = {50.0, 10.0, 0.0};
  for (auto _ : state) benchmark::DoNotOptimize(cli::SkyChartSvg(sky, settings));
}
BENCHMARK(SkyChart)->Unit(benchmark::kMillisecond);

// Searches the single day from 2448448.5, 1991 Jul 11 0h, and returns a copy of the first row.
// front() needs a list that is not empty, so the dates must keep an eclipse between them.
events::EclipseRow July1991(Objects& objects) {
  const events::EclipseList list =
      events::FindEclipses(objects.ephemeris, objects.places, 2448448.5, 2448449.5, std::nullopt);
  return list.rows.front();
}

void EclipsePath(benchmark::State& state) {
  Objects objects;
  const events::EclipseRow row = July1991(objects);
  for (auto _ : state) benchmark::DoNotOptimize(events::ComputeEclipsePath(objects.ephemeris, objects.places, row));
}
BENCHMARK(EclipsePath)->Unit(benchmark::kMillisecond);

void EclipseMap(benchmark::State& state) {
  Objects objects;
  const events::EclipseRow row = July1991(objects);
  const events::EclipsePath path = events::ComputeEclipsePath(objects.ephemeris, objects.places, row);
  std::vector<cli::CoastRun> coastlines;
  std::string error;
  // SkipWithError marks the benchmark as failed but does not leave the function, hence the return
  // before the loop.
  if (!cli::LoadCoastlines(cli::CoastlinePath(DESKEPH_DATA_DIR), coastlines, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  cli::EclipseViewSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(cli::EclipseMapSvg(row, path, coastlines, settings));
}
BENCHMARK(EclipseMap)->Unit(benchmark::kMillisecond);

void CoastlineFile(benchmark::State& state) {
  std::vector<cli::CoastRun> coastlines;
  std::string error;
  // The path is put together again in each iteration, so that small cost is part of the figure.
  for (auto _ : state) benchmark::DoNotOptimize(cli::LoadCoastlines(cli::CoastlinePath(DESKEPH_DATA_DIR), coastlines, error));
}
BENCHMARK(CoastlineFile)->Unit(benchmark::kMillisecond);

}  // namespace
