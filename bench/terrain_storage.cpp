// Reading a surface stored in the drawing: its survey points (POINT entities)
// and its TIN (3DFACE entities), each with the terrain's extended data, read
// back into records by load_surface_data, for 10, 30, 100 thousand and a
// million points and twice as many triangles. Flat per-point times across
// the sizes show that linking the triangles to their corners and neighbours
// stays n log n. Each read is followed by the triangulation of the same
// points (outside the timed read): the counter read_to_triangulation is
// the read's CPU time over the triangulation's, the ratio the read is
// judged by (at most 1 at a million points), and the user and system
// seconds of each are printed apart. Every read starts from a surface
// without a TIN, as a command's first read in its process does. The same read of a surface
// whose point ids run against the order the points lie in the drawing (an
// edited or merged surface) finds the corners through the table by id; it
// runs at 100 thousand points. The check for faces lying twice is timed
// alone beside it. The program runs with the heap in large pages, as the
// console host runs the commands that read a stored surface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/terrain_points.h"
#include "platform/base/LargePages.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ed/Documents.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"

namespace {

using namespace ov::terrain;

// How a stored surface numbers its points: in the order they lie in the
// drawing, or from the last to the first.
enum class PointIds { InDrawingOrder, Reversed };

// A drawing of its own holding one surface with n points and its TIN.
class StoredSurface {
 public:
  explicit StoredSurface(std::size_t n, PointIds ids = PointIds::InDrawingOrder) {
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    if (!acDocManager->ovNewDocument("bench.dwg")) return;
    surface_ = new_surface("GELAENDE", "Bench");
    if (!surface_) return;
    auto points = std::make_unique<DtmPointArray>();
    std::uint32_t id = 0;
    const auto plan = ov::bench::make_points(ov::bench::PointLayout::Uniform, n);
    const auto count = static_cast<std::uint32_t>(plan.size());
    for (const ov::bench::PlanXY& xy : plan) {
      DtmPoint& p = points->add();
      p.x = xy.x;
      p.y = xy.y;
      p.z = 100.0 + 0.01 * xy.x + 0.02 * xy.y;
      ++id;
      p.element_id = ids == PointIds::Reversed ? count + 1 - id : id;
      p.set_integer_number(static_cast<std::int32_t>(p.element_id));
    }
    write_points(*points, surface_->layer, true);
    surface_id(*surface_, id);
    std::vector<DtmPoint*> order(points->points().begin(), points->points().end());
    sort_points_yx(order);
    TinLog log;
    auto tin = triangulate_points(order, log);
    if (!tin) return;
    write_tin(*tin, *surface_);
    triangles_ = tin->count();
    points_ = points->count();
    points_kept_ = std::move(points);
    order_ = std::move(order);
  }
  ~StoredSurface() {
    DrawingContexts::instance().reset();
    acDocManager->ovCloseAll();
  }

  DtmSurface* surface() const { return surface_; }
  std::size_t points() const { return points_; }
  std::size_t triangles() const { return triangles_; }
  // The points sorted as the triangulation takes them.
  const std::vector<DtmPoint*>& order() const { return order_; }

 private:
  std::unique_ptr<DtmPointArray> points_kept_;
  std::vector<DtmPoint*> order_;
  DtmSurface* surface_ = nullptr;
  std::size_t points_ = 0;
  std::size_t triangles_ = 0;
};

void load_stored_surface(benchmark::State& state, PointIds ids) {
  ov::ScopedScriptedDriver driver;
  StoredSurface stored(static_cast<std::size_t>(state.range(0)), ids);
  if (!stored.surface() || stored.triangles() == 0) {
    state.SkipWithError("the surface could not be written");
    return;
  }
  constexpr std::uint32_t kWanted = kLoadForce | kLoadPoints | kLoadTriangles;
  ov::bench::CpuTimes read, triangulation;
  const auto add_since = [](ov::bench::CpuTimes& sum, const ov::bench::CpuTimes& start) {
    const ov::bench::CpuTimes now = ov::bench::cpu_times();
    sum.user += now.user - start.user;
    sum.system += now.system - start.system;
  };
  for (auto _ : state) {
    // Read as a command's first read in its process reads: the surface
    // holds no TIN of an earlier read whose records it could write over.
    state.PauseTiming();
    stored.surface()->triangles.reset();
    state.ResumeTiming();
    const ov::bench::CpuTimes start = ov::bench::cpu_times();
    const std::uint32_t loaded = load_surface_data(stored.surface(), kWanted);
    add_since(read, start);
    if ((loaded & (kLoadPoints | kLoadTriangles)) != (kLoadPoints | kLoadTriangles) ||
        stored.surface()->triangles->count() != stored.triangles()) {
      state.SkipWithError("the surface did not read back whole");
      break;
    }
    state.PauseTiming();
    const ov::bench::CpuTimes triangulation_start = ov::bench::cpu_times();
    {
      TinLog log;
      auto tin = triangulate_points(stored.order(), log);
      benchmark::DoNotOptimize(tin);
    }
    add_since(triangulation, triangulation_start);
    state.ResumeTiming();
  }
  const double triangulation_cpu = triangulation.user + triangulation.system;
  if (triangulation_cpu > 0)
    state.counters["read_to_triangulation"] = (read.user + read.system) / triangulation_cpu;
  // Each side's user and system seconds per read apart: the system time is
  // mostly the first touch of memory, which swings with the machine.
  const auto per_read = [&](double seconds) {
    return benchmark::Counter(
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
  };
  state.counters["read_user"] = per_read(read.user);
  state.counters["read_system"] = per_read(read.system);
  state.counters["triangulation_user"] = per_read(triangulation.user);
  state.counters["triangulation_system"] = per_read(triangulation.system);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stored.points()));
  state.counters["points"] = static_cast<double>(stored.points());
  state.counters["triangles"] = static_cast<double>(stored.triangles());
}

void BM_LoadStoredSurface(benchmark::State& state) { load_stored_surface(state, PointIds::InDrawingOrder); }
void BM_LoadStoredSurfaceIdsReversed(benchmark::State& state) {
  load_stored_surface(state, PointIds::Reversed);
}

// The check for faces lying twice, which the read runs over every stored
// TIN, alone on the triangles the read gave: its share of the read above.
void BM_RepeatedFaceCheck(benchmark::State& state) {
  ov::ScopedScriptedDriver driver;
  StoredSurface stored(static_cast<std::size_t>(state.range(0)));
  if (!stored.surface() || stored.triangles() == 0 ||
      !(load_surface_data(stored.surface(), kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles)) {
    state.SkipWithError("the surface could not be written and read");
    return;
  }
  const std::span<const DtmTriangle> triangles = stored.surface()->triangles->triangles();
  for (auto _ : state) {
    const std::vector<std::size_t> repeated = repeated_triangles(triangles);
    if (!repeated.empty()) {
      state.SkipWithError("a face lies twice");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * triangles.size()));
  state.counters["triangles"] = static_cast<double>(triangles.size());
}

}  // namespace

BENCHMARK(BM_LoadStoredSurface)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStoredSurfaceIdsReversed)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedFaceCheck)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  ov::restartWithLargePages(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
