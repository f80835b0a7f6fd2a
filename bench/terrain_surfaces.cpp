/*
 * Builds a TIN over the 1000 by 1000 square from seeded random points, with heights from the
 * caller's function, and hands the surface to the caller.
 */
#include "bench/terrain_surfaces.h"

#include "bench/terrain_points.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"

namespace ov::bench {

std::unique_ptr<terrain::DtmSurface> random_tin(std::size_t points_wanted, std::uint32_t seed,
                                                HeightFunction height) {
  using namespace ov::terrain;
  auto points = std::make_unique<DtmPointArray>();
  auto add = [&](double x, double y) {
    DtmPoint& p = points->add();
    p.x = x;
    p.y = y;
    p.z = height(x, y);
    p.element_id = static_cast<std::uint32_t>(points->count());
  };
  // The four corners come on top of points_wanted and stretch the hull over the whole square,
  // whatever the random points are.
  for (double x : {0.0, 1000.0})
    for (double y : {0.0, 1000.0}) add(x, y);
  for (const PlanXY& xy : make_points(PointLayout::Uniform, points_wanted, seed)) add(xy.x, xy.y);
  auto surface = std::make_unique<DtmSurface>();
  TinLog log;
  TinBuildOptions options;
  options.number_triangles = true;
  options.make_hull = true;
  TinBuild build = build_tin(points.get(), nullptr, options, log);
  // Moving the pointer leaves the points where they are.
  surface->points = std::move(points);
  adopt_tin(*surface, std::move(build));
  return surface;
}

}  // namespace ov::bench
