// Whole reports into a null screen: 400 lines of apparent places of Mars (F3 F1, one line a day
// from 2448240.5) and 400 lines of sidereal time (F5). The keys are replayed for every run; the
// screen output is formatted and translated as for a terminal, then dropped.
#include <benchmark/benchmark.h>

#include <string>

#include "menu/ReportDialogs.h"
#include "menu/Session.h"
#include "platform/TextConsole.h"

namespace {

using namespace deskeph;

struct NullScreenSession {
  explicit NullScreenSession(std::string keys)
      : input(std::move(keys)),
        console([this](int) { return next < input.size() ? static_cast<unsigned char>(input[next++]) : platform::kInputEnd; },
                [this](std::string_view text) { bytes += text.size(); }, nullptr, false),
        session(console) {
    // The span begins at 2448240.5, but the light-time iteration of that date looks back before it.
    session.initialValues.startDate = 2448241.0;
    session.initialValues.interval = 1.0;
    session.initialValues.lineCount = 400;
  }
  void Replay() { next = 0; }

  std::string input;
  std::size_t next = 0;
  std::size_t bytes = 0;
  platform::TextConsole console;
  menu::Session session;
};

void PositionsReportOfMars(benchmark::State& state) {
  NullScreenSession run("\x1bOPMARS\n\n");
  for (auto _ : state) {
    run.Replay();
    menu::PositionsDialog(run.session.context);
  }
  benchmark::DoNotOptimize(run.bytes);
  state.counters["screenBytesPerRun"] = static_cast<double>(run.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(PositionsReportOfMars)->Unit(benchmark::kMicrosecond);

void SiderealTimeReport400(benchmark::State& state) {
  NullScreenSession run("\n");
  for (auto _ : state) {
    run.Replay();
    menu::SiderealTimeDialog(run.session.context);
  }
  benchmark::DoNotOptimize(run.bytes);
}
BENCHMARK(SiderealTimeReport400)->Unit(benchmark::kMicrosecond);

}  // namespace
