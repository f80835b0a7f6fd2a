/*
 * Builds point arrays in memory, has them triangulated and sums over the triangles. Both makers
 * fill an array through the same helper, which numbers the points, and hand it over for
 * triangulation. The two sums read the surface's triangles without a check, so they need one whose
 * build succeeded.
 */
#include "terrain/earthworks/core/tests/SurfaceMaker.h"

#include <random>

#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain::testing {
namespace {

std::unique_ptr<DtmSurface> triangulated(std::unique_ptr<DtmPointArray> points) {
  auto surface = std::make_unique<DtmSurface>();
  surface->name = "Test";
  surface->layer = "TEST";
  TinLog log;
  TinBuildOptions options;
  options.number_triangles = true;
  options.make_hull = true;
  TinBuild build = build_tin(points.get(), nullptr, options, log);
  // Only ownership moves here: the array keeps its address, so pointers into it taken during the
  // build stay valid.
  surface->points = std::move(points);
  if (build.ok) adopt_tin(*surface, std::move(build));
  return surface;
}

void add(DtmPointArray& points, double x, double y, double z) {
  DtmPoint& p = points.add();
  p.x = x;
  p.y = y;
  p.z = z;
  // The count already includes this point, so ids start at 1.
  p.element_id = static_cast<std::uint32_t>(points.count());
  p.set_integer_number(static_cast<std::int32_t>(points.count()));
}

}  // namespace

std::unique_ptr<DtmSurface> grid_surface(int n, double size, const HeightFunction& height, double x0,
                                         double y0) {
  auto points = std::make_unique<DtmPointArray>();
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      // n must be at least 1, since 0 would divide zero by zero. With n 10 and size 100 the
      // spacing is 10, giving 121 points.
      const double x = x0 + size * i / n;
      const double y = y0 + size * j / n;
      add(*points, x, y, height(x, y));
    }
  return triangulated(std::move(points));
}

std::unique_ptr<DtmSurface> random_surface(std::size_t count, double size, const HeightFunction& height,
                                           std::uint32_t seed) {
  auto points = std::make_unique<DtmPointArray>();
  for (double x : {0.0, size})
    for (double y : {0.0, size}) add(*points, x, y, height(x, y));
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> along(0.0, size);
  for (std::size_t i = 0; i < count; ++i) {
    // Separate statements fix the draw order, x then y; as function arguments the order would be
    // unspecified.
    const double x = along(random);
    const double y = along(random);
    add(*points, x, y, height(x, y));
  }
  return triangulated(std::move(points));
}

double volume_under(const DtmSurface& surface) {
  double sum = 0.0;
  for (const DtmTriangle& t : surface.triangles->triangles())
    sum += triangle_area2d(&t) * (t.corners[0]->z + t.corners[1]->z + t.corners[2]->z) / 3.0;
  return sum;
}

double tin_area(const DtmSurface& surface) {
  double sum = 0.0;
  for (const DtmTriangle& t : surface.triangles->triangles()) sum += triangle_area2d(&t);
  return sum;
}

}  // namespace ov::terrain::testing
