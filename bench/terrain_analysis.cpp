// Benchmarks of the terrain analyses on random TINs over a 1000 by 1000
// square with a smooth terrain:
// - the raster core of relief-raster: 1000 x 1000 points located on a TIN of
//   200 thousand triangles, each search from the previous point's triangle,
//   and their heights;
// - relief-tropfpl: one rain drop from every triangle's centroid at 10 and
//   100 thousand triangles; the time per path node should stay flat.
//
//   terrain_analysis_bench --export DIR [--points N]
// writes the TIN, the raster and our heights and best time for
// compare_grid_sampling.py.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "bench/terrain_points.h"
#include "bench/terrain_surfaces.h"
#include "terrain/analysis/core/GridLocation.h"
#include "terrain/analysis/core/RainDrop.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace {

using namespace ov::terrain;

// Both factors stay within -1 and 1, so the heights lie between 180 and 220.
double terrain_height(double x, double y) { return 200.0 + 20.0 * std::sin(x / 150.0) * std::cos(y / 110.0); }

std::unique_ptr<DtmSurface> make_tin(std::size_t points_wanted) {
  return ov::bench::random_tin(points_wanted, 7, terrain_height);
}

// 1000 x 1000 raster points over the square, a little inside its edges.
std::vector<GridPoint> raster(int n) {
  // Needs n of at least 2, since the step divides by n - 1. With n = 1000 the step is 999 / 999 =
  // 1, so the coordinates run 0.5, 1.5, up to 999.5. Row follows row with x changing fastest,
  // which keeps successive points close together, as a search starting from the previous point's
  // triangle wants.
  std::vector<GridPoint> grid;
  grid.reserve(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) grid.push_back({0.5 + 999.0 * i / (n - 1), 0.5 + 999.0 * j / (n - 1), 0.0});
  return grid;
}

// Locates the whole grid first, then fills in the heights; entry k of the result belongs to
// grid[k]. A point with no triangle keeps the z it came with.
void sample(const DtmSurface& s, std::vector<GridPoint>& grid) {
  const auto found = locate_grid_points(*s.hull, grid, nullptr);
  for (std::size_t k = 0; k < grid.size(); ++k)
    if (const DtmTriangle* t = (*found)[k]) triangle_height(*t, grid[k].x, grid[k].y, grid[k].z);
}

void BM_RasterOnTin(benchmark::State& state) {
  auto tin = make_tin(100000);  // 200 thousand triangles
  std::vector<GridPoint> grid = raster(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Only z is overwritten, so each iteration searches for the same positions and the grid can be
    // reused.
    sample(*tin, grid);
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["triangles"] = static_cast<double>(tin->triangles->count());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.size()));
}
BENCHMARK(BM_RasterOnTin)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RainDropsFromEveryTriangle(benchmark::State& state) {
  // The argument counts triangles, and a TIN has about two per point: 10000 asks for 5000 points.
  auto tin = make_tin(static_cast<std::size_t>(state.range(0)) / 2);
  std::size_t nodes = 0;
  for (auto _ : state) {
    // Starts again in each iteration so that it ends as the count of one pass; the counter below
    // multiplies by the iterations itself.
    nodes = 0;
    for (const DtmTriangle& t : tin->triangles->triangles()) {
      Vec3 start = {(t.corners[0]->x + t.corners[1]->x + t.corners[2]->x) / 3,
                    (t.corners[0]->y + t.corners[1]->y + t.corners[2]->y) / 3, 0.0};
      auto path = trace_rain_drop(*tin->hull, start);
      // The nodes belong to path, so they are counted before it goes out of scope at the end of
      // this turn.
      for (const TraceNode* n = path.get(); n; n = n->next.get()) ++nodes;
    }
  }
  state.counters["triangles"] = static_cast<double>(tin->triangles->count());
  state.counters["nodes"] = static_cast<double>(nodes);
  // The inverted rate is seconds divided by the value, and the factor 1e-9 turns that into
  // nanoseconds: 2 million nodes in 0.5 s give 0.5 / 0.002 = 250.
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(nodes) * state.iterations() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RainDropsFromEveryTriangle)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Writes the bare elements in the machine's own byte order, with no count or header, so the reader
// has to know the element type. A file that can't be opened gives false.
template <class T>
bool write_binary(const std::string& path, const std::vector<T>& values) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(T)));
  return static_cast<bool>(out);
}

int export_run(const std::string& dir, std::size_t n) {
  auto tin = make_tin(n);
  std::vector<double> x, y, z;
  for (const DtmPoint* p : tin->points->points()) {
    x.push_back(p->x);
    y.push_back(p->y);
    z.push_back(p->z);
  }
  std::vector<std::int32_t> corners;
  // Three zero-based indices per triangle: element_id counts from 1, the exported coordinate
  // arrays from 0. This relies on the ids following the order of the points array.
  for (const DtmTriangle& t : tin->triangles->triangles())
    for (const DtmPoint* c : t.corners) corners.push_back(static_cast<std::int32_t>(c->element_id - 1));
  std::vector<GridPoint> grid = raster(1000);
  double best = 1e99;
  // The clock covers the location and the heights only; the TIN and the raster are built before
  // it. The least of three runs is kept.
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    sample(*tin, grid);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  std::vector<double> gx, gy, gz;
  for (const GridPoint& p : grid) {
    gx.push_back(p.x);
    gy.push_back(p.y);
    gz.push_back(p.z);
  }
  // The folder must already exist, as opening a stream doesn't create it. The first failure stops
  // the remaining writes.
  if (!write_binary(dir + "/x.bin", x) || !write_binary(dir + "/y.bin", y) ||
      !write_binary(dir + "/z.bin", z) || !write_binary(dir + "/triangles.bin", corners) ||
      !write_binary(dir + "/gx.bin", gx) || !write_binary(dir + "/gy.bin", gy) ||
      !write_binary(dir + "/gz.bin", gz)) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  std::ofstream out(dir + "/ours.txt");
  char line[120];
  std::snprintf(line, sizeof line, "triangles %zu\ntime %.6f\n", tin->triangles->count(), best);
  out << line;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Stopping at argc - 1 guarantees a value after the option. A trailing --export without a folder
  // falls through to the benchmark library and is rejected there as unrecognized.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--export") != 0) continue;
    std::size_t n = 100000;
    // Scans from the start again, so --points may stand before or after --export; if repeated, the
    // last one counts.
    for (int k = 1; k + 1 < argc; ++k)
      if (std::strcmp(argv[k], "--points") == 0) n = std::strtoul(argv[k + 1], nullptr, 10);
    return export_run(argv[i + 1], n);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
