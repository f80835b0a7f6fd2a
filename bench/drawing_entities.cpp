// Cost per entity of making points through entity lists and of finding each
// again by its handle, for growing drawings. Flat per-entity times across
// the sizes show that nothing grows quadratically.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_fixture.h"
#include "platform/cad/ads/EntityList.h"

namespace {

using ov::bench::makePoints;
using ov::bench::WorkingDrawing;

void BM_EntMakePoints(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  for (auto _ : state) {
    WorkingDrawing drawing;
    const auto handles = makePoints(n);
    if (static_cast<std::int64_t>(handles.size()) != n) state.SkipWithError("acdbEntMake failed");
    benchmark::DoNotOptimize(handles.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["entities"] = static_cast<double>(n);
}

void BM_HandEntLookup(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  WorkingDrawing drawing;
  const auto handles = makePoints(n);
  for (auto _ : state) {
    for (const auto& h : handles) {
      ads_name e;
      if (acdbHandEnt(h.c_str(), e) != RTNORM) state.SkipWithError("handle not found");
      benchmark::DoNotOptimize(e[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["entities"] = static_cast<double>(n);
}

}  // namespace

BENCHMARK(BM_EntMakePoints)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandEntLookup)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
