// Benchmarks of the terrain core: triangulation (sorting the points and the
// sweep) of uniform, grid and clustered point sets from 10 thousand to a
// million points, breakline insertion of 1 and 10 thousand segments, and
// point location. Each prints its size and throughput, so a run shows how
// the cost grows; the memory benchmarks report the peak memory the
// triangulation takes per point. A triangulation's TIN is checked before its
// time counts: complete, constrained Delaunay, and the same faces twice.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/terrain_points.h"
#include "terrain/tin/BreaklineInsertion.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/TriangleLocation.h"

namespace {

using namespace ov::terrain;
using ov::bench::PlanXY;
using ov::bench::PointLayout;

std::unique_ptr<DtmPointArray> surface_points(const std::vector<PlanXY>& plan) {
  auto points = std::make_unique<DtmPointArray>();
  std::uint32_t id = 0;
  for (const PlanXY& xy : plan) {
    DtmPoint& p = points->add();
    p.x = xy.x;
    p.y = xy.y;
    p.z = 0.01 * xy.x + 0.02 * xy.y;
    p.element_id = ++id;
  }
  return points;
}

// The points as a command hands them over: in the order they were read.
std::vector<DtmPoint*> unsorted(const DtmPointArray& points) {
  return {points.points().begin(), points.points().end()};
}

std::optional<DtmTriangleArray> sort_and_triangulate(const DtmPointArray& points) {
  std::vector<DtmPoint*> order = unsorted(points);
  sort_points_yx(order);
  TinLog log;
  return triangulate_points(order, log);
}

// The TIN must be whole before its time counts.
bool check(benchmark::State& state, const std::optional<DtmTriangleArray>& tin, std::size_t points,
           PointLayout layout) {
  std::string problem;
  if (!tin || !is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) {
    state.SkipWithError(("invalid TIN: " + problem).c_str());
    return false;
  }
  if (layout == PointLayout::Grid) {
    std::size_t side = 1;
    while ((side + 1) * (side + 1) <= points) ++side;
    if (tin->count() != 2 * (side - 1) * (side - 1)) {
      state.SkipWithError("grid TIN incomplete");
      return false;
    }
  }
  return true;
}

// The corners' ids and the neighbours' slots of every face, in order.
std::vector<std::size_t> faces(const DtmTriangleArray& tin) {
  std::vector<std::size_t> ids;
  ids.reserve(6 * tin.count());
  for (const DtmTriangle& t : tin.triangles())
    for (int i = 0; i < 3; ++i) {
      ids.push_back(t.corners[i]->element_id);
      ids.push_back(t.neighbours[i] ? tin.slot_of(t.neighbours[i]) : ~std::size_t{0});
    }
  return ids;
}

void BM_Triangulate(benchmark::State& state) {
  const auto layout = static_cast<PointLayout>(state.range(0));
  const auto points =
      surface_points(ov::bench::make_points(layout, static_cast<std::size_t>(state.range(1))));
  const auto first = sort_and_triangulate(*points);
  if (!check(state, first, points->count(), layout)) return;
  // The same points must give the same faces every time.
  if (faces(*sort_and_triangulate(*points)) != faces(*first)) {
    state.SkipWithError("a second run gave other faces");
    return;
  }
  std::size_t triangles = 0;
  for (auto _ : state) {
    auto tin = sort_and_triangulate(*points);
    triangles = tin->count();
    benchmark::DoNotOptimize(tin);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points->count()));
  state.SetLabel(ov::bench::layout_name(layout));
  state.counters["points"] = static_cast<double>(points->count());
  state.counters["triangles"] = static_cast<double>(triangles);
}

// Peak memory above what the points themselves take, per point; and the
// size of the finished TIN per point.
void BM_TriangulateMemory(benchmark::State& state) {
  const auto layout = static_cast<PointLayout>(state.range(0));
  const auto points =
      surface_points(ov::bench::make_points(layout, static_cast<std::size_t>(state.range(1))));
  const double n = static_cast<double>(points->count());
  for (auto _ : state) {
    ov::bench::reset_peak_memory();
    const std::size_t before = ov::bench::current_memory();
    auto tin = sort_and_triangulate(*points);
    const std::size_t peak = ov::bench::peak_memory();
    state.counters["peak_bytes_per_point"] = static_cast<double>(peak - before) / n;
    state.counters["tin_bytes_per_point"] = static_cast<double>(tin->count() * sizeof(DtmTriangle)) / n;
  }
  state.SetLabel(ov::bench::layout_name(layout));
}

// Lines in separate horizontal bands, each running west to east through the
// points of its band: `segments` segments in all, none crossing another.
std::vector<std::unique_ptr<DtmLine>> band_lines(const DtmPointArray& points, std::size_t segments) {
  const std::size_t bands = segments >= 10000 ? 50 : 10;
  const std::size_t per_band = segments / bands;
  std::vector<std::vector<DtmPoint*>> in_band(bands);
  for (DtmPoint* p : points.points()) {
    const double offset = p->y - 10.0;
    const auto band = static_cast<std::size_t>(offset / 19.0);
    if (offset >= 0.0 && band < bands && offset - static_cast<double>(band) * 19.0 < 2.0)
      in_band[band].push_back(p);
  }
  std::vector<std::unique_ptr<DtmLine>> lines;
  for (auto& band : in_band) {
    std::sort(band.begin(), band.end(), [](auto* a, auto* b) { return a->x < b->x; });
    auto line = std::make_unique<DtmLine>();
    line->kind = kBreakline;
    const double step = static_cast<double>(band.size() - 1) / static_cast<double>(per_band);
    for (std::size_t i = 0; i <= per_band; ++i) {
      DtmLineVertex vertex;
      vertex.point = band[static_cast<std::size_t>(static_cast<double>(i) * step)];
      line->vertices.push_back(std::move(vertex));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void BM_Breaklines(benchmark::State& state) {
  const auto segments = static_cast<std::size_t>(state.range(0));
  const auto points =
      surface_points(ov::bench::make_points(PointLayout::Uniform, static_cast<std::size_t>(state.range(1))));
  const auto lines = band_lines(*points, segments);
  std::size_t checked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tin = sort_and_triangulate(*points);
    TinLog log;
    state.ResumeTiming();
    bool ok = insert_breaklines(*tin, lines, log);
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError("breakline insertion failed");
      break;
    }
    // The first result must be whole and constrained Delaunay.
    std::string problem;
    if (checked++ == 0 && !is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) {
      state.SkipWithError(("invalid TIN after the insertion: " + problem).c_str());
      break;
    }
    tin.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments));
  state.counters["points"] = static_cast<double>(points->count());
  state.counters["segments"] = static_cast<double>(segments);
}

// Heights on a raster over the TIN, column by column, as a grid of new
// points is sampled; with the previous answer as the start of the search,
// or from the hull each time.
void BM_Locate(benchmark::State& state) {
  const bool hinted = state.range(0) != 0;
  const auto points = surface_points(ov::bench::make_points(PointLayout::Uniform, 100000));
  auto tin = sort_and_triangulate(*points);
  TinLog log;
  const DtmHull hull = *build_hull(*tin, log);
  const int side = 300;
  for (auto _ : state) {
    const DtmTriangle* hint = nullptr;
    double sum = 0.0;
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        const double x = 1.0 + i * (998.0 / side);
        const double y = 1.0 + j * (998.0 / side);
        DtmTriangle* t = find_triangle(hull, x, y, hinted ? hint : nullptr);
        double z = 0.0;
        if (t && triangle_height(*t, x, y, z)) sum += z;
        hint = t;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
  state.SetLabel(hinted ? "walk from the previous answer" : "from the hull");
}

void layouts_and_sizes(benchmark::internal::Benchmark* b) {
  for (auto layout : {PointLayout::Uniform, PointLayout::Grid, PointLayout::Clustered})
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) b->Args({static_cast<std::int64_t>(layout), n});
}

}  // namespace

BENCHMARK(BM_Triangulate)->Apply(layouts_and_sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TriangulateMemory)
    ->Args({static_cast<std::int64_t>(PointLayout::Uniform), 1'000'000})
    ->Args({static_cast<std::int64_t>(PointLayout::Grid), 1'000'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Breaklines)
    ->Args({1'000, 100'000})
    ->Args({10'000, 100'000})
    ->Args({1'000, 1'000'000})
    ->Args({10'000, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Locate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `terrain_tin_bench --once LAYOUT N` triangulates one set once (the sort
// of the points included) and prints its CPU time; the TIN is kept until
// the time is taken, as a command keeps it.
int main(int argc, char** argv) {
  if (const auto once = ov::bench::once_arguments(argc, argv)) {
    const auto points = surface_points(ov::bench::make_points(once->layout, once->points));
    std::optional<DtmTriangleArray> tin;
    return ov::bench::time_once(*once, [&] {
      tin = sort_and_triangulate(*points);
      return tin ? tin->count() : 0;
    });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
