// The cut lines of two TINs of about 100 thousand triangles each over the
// 1000 by 1000 square (a wavy terrain and a gently sloped design surface
// that crosses it many times): the relief-fschnitt core (candidate pairs by
// plan boxes, the segment of each pair, the chaining) against the
// comparison library's surface_intersection on the same triangles. Both
// report the total 3D length of their lines; they must agree to 1e-6.
// Built only where the comparison library is installed.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/terrain_surfaces.h"
#include "terrain/analysis/core/SurfaceCut.h"

namespace {

using namespace ov::terrain;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

double terrain_height(double x, double y) { return 200.0 + 20.0 * std::sin(x / 150.0) * std::cos(y / 110.0); }
double design_height(double x, double y) { return 195.0 + 0.01 * x + 0.005 * y; }

struct Pair {
  std::unique_ptr<DtmSurface> first = ov::bench::random_tin(50000, 7, terrain_height);
  std::unique_ptr<DtmSurface> second = ov::bench::random_tin(50000, 8, design_height);
};

const Pair& surfaces() {
  static const Pair pair;
  return pair;
}

Mesh to_mesh(const DtmSurface& s) {
  Mesh mesh;
  std::vector<Mesh::Vertex_index> index(s.points->count() + 1);
  for (const DtmPoint* p : s.points->points()) index[p->element_id] = mesh.add_vertex({p->x, p->y, p->z});
  for (const DtmTriangle& t : s.triangles->triangles())
    mesh.add_face(index[t.corners[0]->element_id], index[t.corners[1]->element_id],
                  index[t.corners[2]->element_id]);
  return mesh;
}

double our_length(const std::vector<CutChain>& chains) {
  double sum = 0.0;
  for (const CutChain& c : chains)
    for (const CutSegment& s : c.segments)
      sum += std::sqrt((s.end[0] - s.start[0]) * (s.end[0] - s.start[0]) +
                       (s.end[1] - s.start[1]) * (s.end[1] - s.start[1]) +
                       (s.end[2] - s.start[2]) * (s.end[2] - s.start[2]));
  return sum;
}

double their_length(const std::vector<std::vector<Kernel::Point_3>>& polylines) {
  double sum = 0.0;
  for (const auto& line : polylines)
    for (std::size_t k = 1; k < line.size(); ++k)
      sum += std::sqrt(CGAL::squared_distance(line[k - 1], line[k]));
  return sum;
}

double g_ours = 0.0;
double g_theirs = 0.0;

void BM_OurSurfaceCut(benchmark::State& state) {
  const Pair& p = surfaces();
  std::size_t lines = 0;
  for (auto _ : state) {
    const auto chains =
        chain_cut_segments(cut_segments(p.first->triangles->triangles(), p.second->triangles->triangles()));
    lines = chains.size();
    g_ours = our_length(chains);
    benchmark::DoNotOptimize(lines);
  }
  state.counters["triangles1"] = static_cast<double>(p.first->triangles->count());
  state.counters["triangles2"] = static_cast<double>(p.second->triangles->count());
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["length"] = g_ours;
}

void BM_CgalSurfaceIntersection(benchmark::State& state) {
  const Pair& p = surfaces();
  const Mesh first = to_mesh(*p.first);
  const Mesh second = to_mesh(*p.second);
  std::size_t lines = 0;
  for (auto _ : state) {
    std::vector<std::vector<Kernel::Point_3>> polylines;
    CGAL::Polygon_mesh_processing::surface_intersection(first, second, std::back_inserter(polylines));
    lines = polylines.size();
    g_theirs = their_length(polylines);
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["length"] = g_theirs;
}

BENCHMARK(BM_OurSurfaceCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSurfaceIntersection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ours > 0.0 && g_theirs > 0.0)
    std::printf("total length: ours %.9f, comparison %.9f, relative difference %.3e\n", g_ours, g_theirs,
                std::abs(g_ours - g_theirs) / g_theirs);
  return 0;
}
