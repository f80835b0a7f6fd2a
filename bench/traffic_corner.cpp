// The compound-curve corner search between two polylines of n segments each
// (4 n^2 candidates), as the construction runs it: all candidates built,
// the four filters, the sort and the choice. Reports the candidates per
// second and the bytes the candidate list takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "traffic/curves/CornerCandidates.h"

namespace {

// Two road edges that meet near the origin in an L: the entry edge comes up
// from below along x ~ 0, the exit edge leaves along y ~ 0; both wave a
// little so no two segments are parallel.
void makeEdges(int n, std::vector<AcGePoint3d>& entry, std::vector<AcGePoint3d>& exit) {
  entry.clear();
  exit.clear();
  for (int i = 0; i <= n; ++i) {
    const double s = 5.0 + 2.0 * (n - i);
    entry.emplace_back(0.3 * std::sin(0.7 * i), -s, 0.0);
  }
  for (int i = 0; i <= n; ++i) {
    const double s = 5.0 + 2.0 * i;
    exit.emplace_back(s, 0.3 * std::cos(0.9 * i), 0.0);
  }
}

void BM_CornerChoice(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<AcGePoint3d> a, b;
  makeEdges(n, a, b);
  // Picked next to the corner: the last entry segment, the first exit segment.
  const trf::EdgeGeometry entry{&a, n - 1}, exit{&b, 0};
  const trf::CurveParameters params{1, 3.0};
  std::size_t candidates = 0;
  std::size_t survivors = 0;
  for (auto _ : state) {
    std::vector<trf::CornerCandidate> list;
    candidates = trf::candidateCount(entry, exit, false);
    const trf::CornerChoice choice = trf::chooseCorner(entry, exit, false, params, list);
    survivors = list.size();
    benchmark::DoNotOptimize(choice);
  }
  state.counters["segments"] = n;
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["survivors"] = static_cast<double>(survivors);
  // The list of candidate numbers after the first filter (one per candidate).
  state.counters["list_MB"] = static_cast<double>(candidates * sizeof(std::uint64_t)) / 1e6;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(candidates));
}
BENCHMARK(BM_CornerChoice)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
