// Benchmark of the prism volumes between two surfaces of 25 thousand to a
// million triangles each (random points over one square, its corners
// included, two smooth height functions). Time per triangle should stay
// flat as the surfaces grow: the candidate pairs come from an index, not
// from a scan of every box. Each run also checks the volume against an
// independent sum (area times mean corner height over each surface) and
// the area sum against the TIN's area. The fill level (relief-fillvol's
// area and volume below a level) is timed on one surface of the same
// sizes. Every size runs in a child process of its own, so that no size is
// measured on memory that the size before it touched and gave back. The
// sizes run three rounds, one after the other in each, and each size counts
// with its least cost of the three: single runs swing by half with the
// machine's other work. At the end each prints its cost per triangle at the
// largest size against the smallest's.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/flat_cost.h"
#include "bench/terrain_points.h"
#include "bench/terrain_surfaces.h"
#include "terrain/earthworks/core/FillLevel.h"
#include "terrain/earthworks/core/PrismVolumes.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace {

using namespace ov::terrain;

double terrain_height(double x, double y) { return 200.0 + 20.0 * std::sin(x / 150.0) * std::cos(y / 110.0); }
double design_height(double x, double y) { return 195.0 + 0.01 * x + 0.015 * y; }

// A surface of about `triangles` triangles over the 1000 by 1000 square.
std::unique_ptr<DtmSurface> make_surface(std::size_t triangles, std::uint32_t seed,
                                         double (*height)(double, double)) {
  return ov::bench::random_tin(triangles / 2, seed, height);
}

// User and system CPU seconds and page faults of the process so far: the
// system's share is mostly fresh memory cleared for the run, which is what
// grows with the size, so the benchmark reports them apart.
struct Usage {
  double user = 0.0;
  double system = 0.0;
  double faults = 0.0;
};
Usage usage_now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return {seconds(u.ru_utime), seconds(u.ru_stime), static_cast<double>(u.ru_minflt + u.ru_majflt)};
}

double volume_under(const DtmSurface& s) {
  double sum = 0.0;
  for (const DtmTriangle& t : s.triangles->triangles())
    sum += triangle_area2d(&t) * (t.corners[0]->z + t.corners[1]->z + t.corners[2]->z) / 3.0;
  return sum;
}

void BM_PrismTwoSurfaces(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto s1 = make_surface(n, 1, design_height);
  const auto s2 = make_surface(n, 2, terrain_height);
  const double expected = volume_under(*s1) - volume_under(*s2);
  std::size_t prisms = 0;
  Usage spent;
  for (auto _ : state) {
    TinLog log;
    const Usage before = usage_now();
    PrismList list = prism_two_surfaces(*s1, *s2, log, false);
    const Usage after = usage_now();
    state.PauseTiming();
    spent.user += after.user - before.user;
    spent.system += after.system - before.system;
    spent.faults += after.faults - before.faults;
    prisms = list.records.size();
    const PrismSums sums = prism_sums(list);
    if (std::fabs(sums.fill + sums.cut - expected) > 1e-9 * std::fabs(volume_under(*s1)) ||
        std::fabs(sums.area - 1e6) > 1e-9 * 1e6) {
      state.SkipWithError("volume or area differs from the independent sums");
      break;
    }
    // Every run starts from memory the process asks the system for, as one
    // command does; else the small sizes would reuse what the allocator kept
    // from the run before and look faster than they are.
    list = PrismList{};
    malloc_trim(0);
    state.ResumeTiming();
  }
  const double triangles = static_cast<double>(s1->triangles->count());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s1->triangles->count()));
  state.counters["triangles"] = triangles;
  state.counters["prisms"] = static_cast<double>(prisms);
  const double runs = static_cast<double>(state.iterations());
  state.counters["user_ns_per_tri"] = 1e9 * spent.user / runs / triangles;
  state.counters["sys_ns_per_tri"] = 1e9 * spent.system / runs / triangles;
  state.counters["faults_per_run"] = spent.faults / runs;
  state.counters["ns_per_triangle"] = benchmark::Counter(
      triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrismTwoSurfaces)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(1000000)
    // Every size computes three times: left to the library's half second,
    // the smallest computed ten times and the largest once, and a first run
    // on memory the system hands out fresh costs more than the runs after it.
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// relief-fillvol's step: the area and volume below a level halfway up the
// surface (the command repeats it per level of its table).
void BM_FillLevel(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto surface = make_surface(n, 2, terrain_height);
  double low = surface->triangles->triangles().front().corners[0]->z, high = low;
  for (const DtmTriangle& t : surface->triangles->triangles())
    for (const DtmPoint* p : t.corners) {
      low = std::min(low, p->z);
      high = std::max(high, p->z);
    }
  double area = 0, volume = 0;
  for (auto _ : state) {
    TinLog log;
    if (!fill_level_at(surface.get(), (low + high) / 2, &area, &volume, log)) {
      state.SkipWithError("no fill level");
      break;
    }
    benchmark::DoNotOptimize(volume);
  }
  const double triangles = static_cast<double>(surface->triangles->count());
  state.counters["triangles"] = triangles;
  state.counters["ns_per_triangle"] = benchmark::Counter(
      triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillLevel)->Arg(25000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return ov::bench::run_each_in_child_with_flat_cost(argc, argv, "ns_per_triangle", 3);
}
