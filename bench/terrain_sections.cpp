// Sections per second on TINs of about 100 thousand and a million
// triangles: 1000 cross profiles (40 units long) of two surfaces, and one
// axis of 10 thousand segments across the whole TIN. A section walks only
// the triangles its line crosses, so the time per cross profile must stay
// flat while the TIN grows; the axis reports the crossed triangles per
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "bench/terrain_points.h"
#include "terrain/profiles/core/Sections.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace {

using namespace ov::terrain;
using ov::bench::PlanXY;
using ov::bench::PointLayout;

struct Tin {
  DtmPointArray points;
  DtmTriangleArray triangles;
  DtmHull hull;
};

// A surface of about n/2 points (n triangles), built once per size and seed.
const Tin& tin_of(std::size_t triangles, std::uint32_t seed) {
  static std::map<std::pair<std::size_t, std::uint32_t>, std::unique_ptr<Tin>> made;
  auto& slot = made[{triangles, seed}];
  if (slot) return *slot;
  slot = std::make_unique<Tin>();
  for (const PlanXY& xy : ov::bench::make_points(PointLayout::Uniform, triangles / 2, seed)) {
    DtmPoint& p = slot->points.add();
    p.x = xy.x;
    p.y = xy.y;
    p.z = 100.0 + 0.01 * xy.x + 0.02 * xy.y + (seed == 1 ? 0.0 : 2.0);
  }
  std::vector<DtmPoint*> order(slot->points.points().begin(), slot->points.points().end());
  sort_points_yx(order);
  TinLog log;
  slot->triangles = std::move(*triangulate_points(order, log));
  slot->hull = *build_hull(slot->triangles, log);
  return *slot;
}

VertexList line(const std::vector<PlanXY>& points) {
  VertexList list;
  StationVertex* tail = nullptr;
  for (const PlanXY& p : points) {
    StationVertex* v = new_vertex();
    v->x = p.x;
    v->y = p.y;
    v->kind = kSourceVertex;
    if (tail) {
      v->station = tail->station + std::hypot(v->x - tail->x, v->y - tail->y);
      tail->next = v;
    } else {
      list.reset(v);
    }
    tail = v;
  }
  return list;
}

// 1000 cross profiles 40 long along an axis through the middle, each cut
// with two surfaces; the hint is the triangle under the last axis point.
void BM_CrossProfiles(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const Tin* surfaces[2] = {&tin_of(size, 1), &tin_of(size, 2)};
  std::size_t vertices = 0;
  for (auto _ : state) {
    const DtmTriangle* hints[2] = {nullptr, nullptr};
    for (int k = 0; k < 1000; ++k) {
      const double y = 100.0 + 0.8 * k;
      for (int s = 0; s < 2; ++s) {
        VertexList profile = line({{480.0, y}, {520.0, y}});
        TinLog log;
        cut_with_tin(profile.get(), surfaces[s]->hull, log, hints[s]);
        hints[s] = profile->triangle;
        vertices += vertex_count(profile.get());
      }
    }
  }
  state.counters["sections/s"] = benchmark::Counter(2000.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vertices/section"] = static_cast<double>(vertices) / (2000.0 * state.iterations());
  state.SetLabel(std::to_string(surfaces[0]->triangles.count()) + " triangles");
}

// One axis of 10 thousand segments zigzagging across the whole TIN.
void BM_LongAxis(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const Tin& tin = tin_of(size, 1);
  std::vector<PlanXY> points;
  for (int k = 0; k <= 10000; ++k) points.push_back({1.0 + 0.0998 * k, 500.0 + 300.0 * std::sin(k * 0.01)});
  std::size_t crossed = 0;
  for (auto _ : state) {
    VertexList axis = line(points);
    TinLog log;
    cut_with_tin(axis.get(), tin.hull, log);
    crossed = vertex_count(axis.get()) - points.size();
  }
  state.counters["crossings"] = static_cast<double>(crossed);
  state.counters["crossings/s"] =
      benchmark::Counter(static_cast<double>(crossed) * state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(tin.triangles.count()) + " triangles, hull " +
                 std::to_string(tin.hull.size()));
}

}  // namespace

BENCHMARK(BM_CrossProfiles)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongAxis)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
