// The crossing test of the spot heights' "Observe" on lattices of straight
// connections (the sides and both diagonals of k x k cells): 1k, 5k and 20k
// connections, swept over their plan boxes. With --export FILE it writes
// the 20k lattice's segments, one "x0 y0 x1 y1" a line, and the indices of
// the connections it marks, for bench/compare_crossings.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "spotheights/dialogs/PlanCrossings.h"
#include "spotheights/dialogs/tests/CrossingLattice.h"

namespace {

// Cells per side for about 1k, 5k and 20k connections.
constexpr int kSides[] = {16, 36, 71};

void BM_MarkCrossings(benchmark::State& state) {
  const std::vector<PlanCurve> curves = crossingLattice(static_cast<int>(state.range(0)));
  std::size_t marked = 0;
  for (auto _ : state) {
    const std::vector<bool> result = markCrossings(curves);
    marked = static_cast<std::size_t>(std::count(result.begin(), result.end(), true));
    benchmark::DoNotOptimize(marked);
  }
  state.counters["connections"] = static_cast<double>(curves.size());
  state.counters["marked"] = static_cast<double>(marked);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * curves.size()));
}
BENCHMARK(BM_MarkCrossings)->Arg(kSides[0])->Arg(kSides[1])->Arg(kSides[2])->Unit(benchmark::kMillisecond);

int exportLattice(const char* path) {
  const std::vector<PlanCurve> curves = crossingLattice(kSides[2]);
  const std::vector<bool> marked = markCrossings(curves);
  FILE* out = std::fopen(path, "w");
  if (!out) return 1;
  for (const PlanCurve& c : curves)
    std::fprintf(out, "%.17g %.17g %.17g %.17g\n", c.first.x, c.first.y, c.last.x, c.last.y);
  std::fprintf(out, "marked");
  for (std::size_t i = 0; i < marked.size(); ++i)
    if (marked[i]) std::fprintf(out, " %zu", i);
  std::fprintf(out, "\n");
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--export") == 0) return exportLattice(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
