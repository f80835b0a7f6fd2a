/*
 * Turns points and lines into a TinBuild and moves a finished one into a surface. build_tin fills
 * a local result whose ok is set last, so each early return hands back a failed build, which
 * adopt_tin refuses before it changes the surface.
 */
#include "terrain/tin/TinBuilder.h"

#include <cmath>

#include "terrain/tin/BreaklineInsertion.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

TinBuild build_tin(const DtmPointArray* points, const DtmLineSet* lines, const TinBuildOptions& options,
                   TinLog& log) {
  TinBuild build;
  if (!points) {
    log.message("\nKeine Punkte");
    return build;
  }
  std::vector<DtmPoint*> order(
      lines && lines->inside ? *lines->inside
                             : std::vector<DtmPoint*>(points->points().begin(), points->points().end()));
  if (!is_sorted_yx(order)) sort_points_yx(order);

  std::optional<DtmTriangleArray> triangles = triangulate_points(order, log, &build.duplicates);
  // Logged before the test for failure, so the twins are named even when the sweep gives no array.
  for (const DuplicatePoint& twin : build.duplicates)
    log.message(
        format_text("\nPunkt %s fällt mit Punkt %s zusammen (Abstand %.1e m) und bleibt ausserhalb des TIN.",
                    format_point_number(*twin.point).c_str(), format_point_number(*twin.kept).c_str(),
                    std::hypot(twin.point->x - twin.kept->x, twin.point->y - twin.kept->y)));
  if (!triangles) return build;
  if (lines && !insert_breaklines(*triangles, lines->lines, log)) return build;
  if (options.number_triangles) number_triangles(*triangles);
  // A TIN without triangles skips the hull and still counts as a success.
  if (options.make_hull && triangles->count() > 0) {
    build.hull = build_hull(*triangles, log);
    if (!build.hull) return build;
  }
  build.triangles = std::move(triangles);
  build.ok = true;
  return build;
}

bool adopt_tin(DtmSurface& surface, TinBuild&& build) {
  if (!build.ok || !build.triangles) return false;
  // The old hull goes first, so the surface never pairs it with the new triangles.
  surface.hull.reset();
  surface.triangles = std::make_unique<DtmTriangleArray>(std::move(*build.triangles));
  surface.hull = std::move(build.hull);
  return true;
}

}  // namespace ov::terrain
