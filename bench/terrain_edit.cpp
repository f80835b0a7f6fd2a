// Benchmarks of the terrain edits: the triangulated raster's sampling (a
// 300 by 300 and a 1000 by 1000 grid over a TIN of 100 thousand points, and
// a grid of about as many points as the TIN has over 50 and 500 thousand
// points, where the walk's cost per point should not grow with the TIN) and the breakline take-over's
// computation on 10 and 100 thousand vertices (it sorts once and compares
// through each point's vertices, so its cost grows as n log n), and the
// audit's crossing check on 10 and 50 thousand segments (a sweep over the
// segment boxes sorted in x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/terrain_points.h"
#include "terrain/tin/BreaklineTakeover.h"
#include "terrain/tin/GridSampling.h"
#include "terrain/tin/SegmentCrossings.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace {

using namespace ov::terrain;

void BM_SampleGrid(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const auto count = static_cast<std::size_t>(state.range(1));
  DtmPointArray points;
  for (const ov::bench::PlanXY& xy : ov::bench::make_points(ov::bench::PointLayout::Uniform, count)) {
    DtmPoint& p = points.add();
    p.x = xy.x;
    p.y = xy.y;
    p.z = 0.01 * xy.x + 0.02 * xy.y;
  }
  std::vector<DtmPoint*> order(points.points().begin(), points.points().end());
  sort_points_yx(order);
  TinLog log;
  auto tin = triangulate_points(order, log);
  const DtmHull hull = *build_hull(*tin, log);
  std::size_t sampled = 0;
  for (auto _ : state) {
    const double step = 1000.0 / side;
    const auto samples = sample_grid(*tin, hull, 0.0, 0.0, step, step, GridSize{side, side});
    sampled = samples.size();
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
  state.counters["grid points"] = static_cast<double>(side) * side;
  state.counters["on the TIN"] = static_cast<double>(sampled);
}

// Lines of 10 vertices along a random walk; every tenth line runs back over
// a segment of the one before, so there are duplicates to find and cut.
BreaklineTakeover make_work(std::size_t vertices) {
  BreaklineTakeover work;
  const auto starts = ov::bench::make_points(ov::bench::PointLayout::Uniform, vertices / 10 + 1, 7);
  std::vector<std::array<double, 3>> previous;
  for (std::size_t l = 0; l * 10 < vertices; ++l) {
    std::vector<std::array<double, 3>> line;
    double x = starts[l].x, y = starts[l].y;
    for (int k = 0; k < 10; ++k) {
      line.push_back({x, y, 0.1 * k});
      x += 3.0 * std::cos(0.7 * (l + k));
      y += 3.0 * std::sin(0.7 * (l + k));
    }
    if (l % 10 == 1 && previous.size() > 3) {
      line[0] = previous[3];
      line[1] = previous[2];
    }
    work.add_line(line, false);
    previous = line;
  }
  return work;
}

void BM_TakeBreaklines(benchmark::State& state) {
  const auto vertices = static_cast<std::size_t>(state.range(0));
  DtmPointArray existing;
  for (const ov::bench::PlanXY& xy : ov::bench::make_points(ov::bench::PointLayout::Uniform, 100'000, 3)) {
    DtmPoint& p = existing.add();
    p.x = xy.x;
    p.y = xy.y;
  }
  sort_points_yx(existing.order());
  for (auto _ : state) {
    state.PauseTiming();
    BreaklineTakeover work = make_work(vertices);
    state.ResumeTiming();
    drop_repeated_vertices(work);
    merge_coinciding_points(work);
    find_duplicate_segments(work);
    cut_dropped_segments(work);
    meet_existing_points(work, existing.points());
    benchmark::DoNotOptimize(work.lines.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vertices));
  state.SetComplexityN(static_cast<std::int64_t>(vertices));
}

// Lines of 10 segments along random walks of 3-unit steps, started
// uniformly over the 1000 by 1000 site.
void BM_AuditCrossings(benchmark::State& state) {
  const auto segments = static_cast<std::size_t>(state.range(0));
  const std::size_t lines = segments / 10;
  const auto starts = ov::bench::make_points(ov::bench::PointLayout::Uniform, lines, 11);
  DtmPointArray points;
  DtmLineSet set;
  for (std::size_t l = 0; l < lines; ++l) {
    auto line = std::make_unique<DtmLine>();
    double x = starts[l].x, y = starts[l].y;
    for (int k = 0; k <= 10; ++k) {
      DtmPoint& p = points.add();
      p.x = x;
      p.y = y;
      line->vertices.push_back(DtmLineVertex{&p, std::nullopt, 0, std::nullopt, std::nullopt});
      x += 3.0 * std::cos(1.3 * l + 0.4 * k * k);
      y += 3.0 * std::sin(1.3 * l + 0.4 * k * k);
    }
    set.lines.push_back(std::move(line));
  }
  std::size_t crossings = 0;
  for (auto _ : state) {
    set_segment_boxes(set);
    crossings = find_segment_crossings(set).size();
    free_segment_boxes(set);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments));
  state.counters["crossings"] = static_cast<double>(crossings);
}

}  // namespace

BENCHMARK(BM_SampleGrid)
    ->Args({60, 500'000})
    ->Args({300, 100'000})
    ->Args({1000, 100'000})
    ->Args({224, 50'000})
    ->Args({708, 500'000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeBreaklines)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK(BM_AuditCrossings)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
