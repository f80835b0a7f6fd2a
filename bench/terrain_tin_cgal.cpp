// The same point sets as the triangulation benchmark of terrain_tin.cpp,
// triangulated by the comparison library's Delaunay triangulation (points
// in, spatially sorted by the library itself, triangles out). Built only
// where that library is installed; nothing of the product depends on it.
#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <optional>

#include "bench/terrain_points.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;
using ov::bench::PointLayout;

// Converts the points to the kernel's type up front, so neither benchmark counts that copying in
// its figures.
std::vector<Kernel::Point_2> cgal_points(PointLayout layout, std::size_t n) {
  std::vector<Kernel::Point_2> points;
  for (const ov::bench::PlanXY& xy : ov::bench::make_points(layout, n)) points.emplace_back(xy.x, xy.y);
  return points;
}

// Takes the layout from range(0) and the point count from range(1), the order in which
// layouts_and_sizes passes them.
void BM_CgalTriangulate(benchmark::State& state) {
  const auto layout = static_cast<PointLayout>(state.range(0));
  const auto points = cgal_points(layout, static_cast<std::size_t>(state.range(1)));
  std::size_t faces = 0;
  for (auto _ : state) {
    // A new triangulation for each iteration; its destructor runs inside the loop body, so freeing
    // it is timed too.
    Delaunay dt;
    // The range overload does the spatial sorting; inserting the points one at a time would skip
    // it and measure something else.
    dt.insert(points.begin(), points.end());
    // Counts finite faces only: a full grid of 100 by 100 points gives 2 * 99 * 99 = 19602.
    faces = dt.number_of_faces();
    benchmark::DoNotOptimize(faces);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points.size()));
  state.SetLabel(ov::bench::layout_name(layout));
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["triangles"] = static_cast<double>(faces);
}

void BM_CgalTriangulateMemory(benchmark::State& state) {
  const auto layout = static_cast<PointLayout>(state.range(0));
  const auto points = cgal_points(layout, static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    // The peak is reset and the baseline read while the points already exist, so their memory
    // drops out of the difference. The peak is read while dt is still alive.
    ov::bench::reset_peak_memory();
    const std::size_t before = ov::bench::current_memory();
    Delaunay dt;
    dt.insert(points.begin(), points.end());
    const std::size_t peak = ov::bench::peak_memory();
    state.counters["peak_bytes_per_point"] =
        static_cast<double>(peak - before) / static_cast<double>(points.size());
  }
  state.SetLabel(ov::bench::layout_name(layout));
}

void layouts_and_sizes(benchmark::internal::Benchmark* b) {
  for (auto layout : {PointLayout::Uniform, PointLayout::Grid, PointLayout::Clustered})
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) b->Args({static_cast<std::int64_t>(layout), n});
}

}  // namespace

BENCHMARK(BM_CgalTriangulate)->Apply(layouts_and_sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration, since memory freed by an earlier one could be reused and hide growth.
BENCHMARK(BM_CgalTriangulateMemory)
    ->Args({static_cast<std::int64_t>(PointLayout::Uniform), 1'000'000})
    ->Args({static_cast<std::int64_t>(PointLayout::Grid), 1'000'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// `terrain_tin_cgal_bench --once LAYOUT N` triangulates one set once and
// prints its CPU time, as terrain_tin_bench does for ours.
int main(int argc, char** argv) {
  // Handled before the library parses the arguments, as ReportUnrecognizedArguments would reject
  // --once.
  if (const auto once = ov::bench::once_arguments(argc, argv)) {
    const auto points = cgal_points(once->layout, once->points);
    // Declared outside the lambda, so the triangulation is destroyed only after time_once has
    // returned.
    std::optional<Delaunay> dt;
    return ov::bench::time_once(*once, [&] {
      dt.emplace();
      dt->insert(points.begin(), points.end());
      return dt->number_of_faces();
    });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
