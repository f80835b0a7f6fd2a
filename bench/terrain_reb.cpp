// The REB import's core on a k x k grid surface (k^2 points, 2 (k-1)^2
// triangles in neighbour pairs) written by the export: reading the records,
// resolving point numbers and linking neighbours. The counters report the
// triangles per second, which stays flat when the cost per triangle does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "terrain/exchange/reb/RebExport.h"
#include "terrain/exchange/reb/RebImport.h"
#include "terrain/tin/TinLog.h"

namespace {

using namespace ov::terrain;

std::string grid_file(std::size_t k) {
  DtmSurface surface;
  surface.name = "Bench";
  surface.points = std::make_unique<DtmPointArray>();
  for (std::size_t y = 0; y < k; ++y)
    for (std::size_t x = 0; x < k; ++x) {
      DtmPoint& p = surface.points->add();
      p.x = 1000.0 + static_cast<double>(x);
      p.y = 2000.0 + static_cast<double>(y);
      p.z = static_cast<double>((x * 7 + y * 3) % 50);
      p.set_integer_number(static_cast<std::int32_t>(y * k + x + 1));
    }
  const auto at = [&](std::size_t x, std::size_t y) { return surface.points->slot(y * k + x + 1); };
  surface.triangles = std::make_unique<DtmTriangleArray>(2 * (k - 1) * (k - 1));
  std::size_t t = 1;
  for (std::size_t y = 0; y + 1 < k; ++y)
    for (std::size_t x = 0; x + 1 < k; ++x, t += 2) {
      DtmTriangle& a = *surface.triangles->slot(t);
      DtmTriangle& b = *surface.triangles->slot(t + 1);
      a.corners = {at(x, y), at(x + 1, y), at(x + 1, y + 1)};
      b.corners = {at(x, y), at(x + 1, y + 1), at(x, y + 1)};
      a.neighbours[2] = &b;
      b.neighbours[0] = &a;
      a.element_id = static_cast<std::uint32_t>(t);
      b.element_id = static_cast<std::uint32_t>(t + 1);
    }
  std::string text;
  TinLog log;
  write_reb_export(surface, {}, {&text, &text, &text}, log);
  return text;
}

void BM_RebImportCore(benchmark::State& state) {
  const auto k = static_cast<std::size_t>(state.range(0));
  const std::string file = grid_file(k);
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
