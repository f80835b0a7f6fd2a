// The legend conversion on generated plans: symbol INSERTs, hatches naming
// their outlines, and old-style hatches whose marker search selects the whole
// drawing each time. The full size (5,000 symbols, 5,000 hatches, 1,000
// old-style hatches) must stay under 5 s; the smaller sizes show how the cost
// grows. The plan is made before the clock runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cityplan/Commands.h"
#include "examples/cityplan/PlanSample.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreFunctions.h"

namespace {

// The count the last run printed.
int printedCount() {
  std::string out;
  for (const std::string& text : ov::transcript().texts(ov::TranscriptKind::Output)) out += text;
  const std::size_t at = out.rfind("\n** ");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 4);
}

void BM_LegendConversion(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));  // in hundredths of the full size
  const int symbols = 5000 * scale / 100, hatches = 5000 * scale / 100, oldStyle = 1000 * scale / 100;
  ov::ScopedScriptedDriver driver;
  const std::string home = (std::filesystem::temp_directory_path() / "cityplan_bench").string();
  std::filesystem::create_directories(home);
  ov::services().setHomeDir(home);  // the shipped core settings and library
  ov::initHost();
  ov::core::install();
  int marks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = acDocManager->ovNewDocument();
    ov::cityplan::sample::makeLargePlan(symbols, hatches, oldStyle);
    ov::transcript().clear();
    state.ResumeTiming();
    ov::cityplan::SB2OvhvLegende();
    state.PauseTiming();
    marks = printedCount();
    acDocManager->closeDocument(doc);
    state.ResumeTiming();
  }
  ov::core::uninstall();
  state.counters["symbols"] = symbols;
  state.counters["hatches"] = hatches;
  state.counters["oldStyle"] = oldStyle;
  state.counters["marks"] = marks;
}

}  // namespace

BENCHMARK(BM_LegendConversion)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
