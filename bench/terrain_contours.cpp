// Benchmarks of contour tracing: the whole core of relief-iso without the
// drawing (height ranges, their sort, the seeds and the tracing of every
// level at interval 1) on smooth terrains of 10 thousand to a million
// triangles spanning about 70 m; and the sort of the height ranges and
// their reading alone, the largest parts of the tracing at a million
// triangles.
//
//   terrain_contours_bench [benchmark flags]
//   terrain_contours_bench --export DIR [--points N]
//
// The second form writes the TIN of N points (500000 by default: a million
// triangles), its levels and the pieces and total length traced per level
// with the best of three timings into DIR, for compare_contours.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/terrain_points.h"
#include "terrain/contours/core/ContourLevels.h"
#include "terrain/contours/core/ContourTracing.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"

namespace {

using namespace ov::terrain;

double smooth_height(double x, double y) {
  return 35.0 + 22.0 * std::sin(x / 160.0) * std::cos(y / 190.0) + 16.0 * std::sin((x + 2.0 * y) / 420.0);
}

struct Tin {
  DtmPointArray points;
  std::optional<DtmTriangleArray> triangles;
};

std::unique_ptr<Tin> make_tin(std::size_t n) {
  auto tin = std::make_unique<Tin>();
  std::uint32_t id = 0;
  for (const ov::bench::PlanXY& xy : ov::bench::make_points(ov::bench::PointLayout::Uniform, n, 3)) {
    DtmPoint& p = tin->points.add();
    p.x = xy.x;
    p.y = xy.y;
    p.z = smooth_height(xy.x, xy.y);
    p.element_id = ++id;
  }
  std::vector<DtmPoint*> order(tin->points.points().begin(), tin->points.points().end());
  sort_points_yx(order);
  TinLog log;
  tin->triangles = triangulate_points(order, log);
  return tin;
}

using LevelPieces = std::vector<std::vector<ContourPiece>>;

// The core of relief-iso for the preset range and interval 1.
LevelPieces trace_all(DtmTriangleArray& triangles, std::vector<double>* levels_out = nullptr) {
  TriangleRanges ranges(triangles);
  sort_ranges(ranges);
  double min = 0, max = 0;
  preset_contour_range(ranges.lowest(), ranges.highest(), min, max);
  ContourTracer tracer(ranges);
  TinLog log;
  LevelPieces result;
  for (const PlannedLevel& level : plan_contour_levels({{1.0, kByLayerColour, "*"}}, min, max)) {
    result.push_back(tracer.trace_contour_level(level.height, {}, log));
    if (levels_out) levels_out->push_back(level.height);
  }
  return result;
}

double piece_length(const ContourPiece& piece) {
  double length = 0;
  for (std::size_t i = 1; i < piece.nodes.size(); ++i)
    length += std::hypot(piece.nodes[i].x - piece.nodes[i - 1].x, piece.nodes[i].y - piece.nodes[i - 1].y);
  if (piece.closed && piece.nodes.size() > 1)
    length += std::hypot(piece.nodes.front().x - piece.nodes.back().x,
                         piece.nodes.front().y - piece.nodes.back().y);
  return length;
}

void BM_TraceContours(benchmark::State& state) {
  auto tin = make_tin(static_cast<std::size_t>(state.range(0)));
  if (!tin->triangles) {
    state.SkipWithError("no TIN");
    return;
  }
  std::size_t levels = 0, pieces = 0, vertices = 0;
  for (auto _ : state) {
    LevelPieces traced = trace_all(*tin->triangles);
    state.PauseTiming();
    levels = traced.size();
    pieces = vertices = 0;
    for (const auto& level : traced)
      for (const ContourPiece& p : level) {
        ++pieces;
        vertices += p.nodes.size();
      }
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(tin->triangles->count());
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vertices));
}
BENCHMARK(BM_TraceContours)->Arg(5000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ranges in the order of the triangles, sorted again each iteration.
void BM_SortRanges(benchmark::State& state) {
  auto tin = make_tin(static_cast<std::size_t>(state.range(0)));
  TriangleRanges ranges(*tin->triangles);
  std::vector<TriangleRange> original(&ranges.slot(1), &ranges.slot(1) + ranges.count());
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(original.begin(), original.end(), &ranges.slot(1));
    state.ResumeTiming();
    sort_ranges(ranges);
  }
}
BENCHMARK(BM_SortRanges)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

// The ranges read from the triangles and their corners: at a million
// triangles these no longer stay in the cache.
void BM_ReadRanges(benchmark::State& state) {
  auto tin = make_tin(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TriangleRanges ranges(*tin->triangles);
    benchmark::DoNotOptimize(ranges.lowest());
  }
}
BENCHMARK(BM_ReadRanges)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

template <class T>
bool write_binary(const std::string& path, const std::vector<T>& values) {
  std::ofstream out(path, std::ios::binary);
  // Little-endian hosts only, as numpy's default reads it.
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(T)));
  return static_cast<bool>(out);
}

int export_run(const std::string& dir, std::size_t n) {
  auto tin = make_tin(n);
  if (!tin->triangles) {
    std::fprintf(stderr, "no TIN\n");
    return 1;
  }
  std::vector<double> x, y, z;
  for (const DtmPoint* p : tin->points.points()) {
    x.push_back(p->x);
    y.push_back(p->y);
    z.push_back(p->z);
  }
  std::vector<std::int32_t> corners;
  for (const DtmTriangle& t : tin->triangles->triangles())
    for (const DtmPoint* c : t.corners) corners.push_back(static_cast<std::int32_t>(c->element_id - 1));
  if (!write_binary(dir + "/x.bin", x) || !write_binary(dir + "/y.bin", y) ||
      !write_binary(dir + "/z.bin", z) || !write_binary(dir + "/triangles.bin", corners)) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  double best = 1e99;
  LevelPieces traced;
  std::vector<double> levels;
  for (int run = 0; run < 3; ++run) {
    levels.clear();
    auto start = std::chrono::steady_clock::now();
    traced = trace_all(*tin->triangles, &levels);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  std::ofstream out(dir + "/ours.txt");
  char line[160];
  std::snprintf(line, sizeof line, "triangles %zu\ntime %.6f\n", tin->triangles->count(), best);
  out << line;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    double length = 0;
    for (const ContourPiece& p : traced[i]) length += piece_length(p);
    std::snprintf(line, sizeof line, "level %.17g %zu %.17g\n", levels[i], traced[i].size(), length);
    out << line;
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--export") != 0) continue;
    std::size_t n = 500000;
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
