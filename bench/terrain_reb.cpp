// The REB import's core on a k x k grid surface (k^2 points, 2 (k-1)^2
// triangles in neighbour pairs) written by the export: reading the records,
// resolving point numbers and linking neighbours. The counters report the
// triangles per second, which stays flat when the cost per triangle does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/reb_grid.h"
#include "terrain/exchange/reb/RebImport.h"
#include "terrain/tin/TinLog.h"

namespace {

using namespace ov::terrain;

void BM_RebImportCore(benchmark::State& state) {
  const auto k = static_cast<std::size_t>(state.range(0));
  const std::string file = bench::reb_grid_file(k);
  std::size_t triangles = 0;
  for (auto _ : state) {
    RebImportData data;
    TinLog log;
    read_reb_records(data, file, "bench", kReb45 | kReb49 | kReb58, log);
    resolve_reb_numbers(data, log);
    link_reb_triangles(data, log);
    triangles = data.triangles[1].size();
    benchmark::DoNotOptimize(data.triangles[1].data());
  }
  state.counters["points"] = static_cast<double>(k * k);
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate);
}
// 10k, 50k, 100k and 200k triangles.
BENCHMARK(BM_RebImportCore)->Arg(72)->Arg(159)->Arg(225)->Arg(317)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
