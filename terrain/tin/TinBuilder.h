// Builds the TIN of a surface from its points and lines without touching
// the surface: the points (those inside the boundary when there is one) are
// swept into triangles, the lines cut in as edges, the triangles outside the
// boundary removed, and the hull made. The caller swaps the result in only
// when it succeeded, so a failed triangulation leaves the surface with the
// TIN it had; the command layer adds the drawing, the questions and the
// messages around it.
#pragma once

#include <optional>
#include <vector>

#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/SweepTriangulation.h"

namespace ov::terrain {

class TinLog;

struct TinBuildOptions {
  // Element ids 1 to n in array order (the triangulation command); else 0.
  bool number_triangles = false;
  bool make_hull = false;
};

struct TinBuild {
  bool ok = false;
  std::optional<DtmTriangleArray> triangles;  // set when ok (it may hold no triangle)
  std::optional<DtmHull> hull;                // set when ok, asked for and there are triangles
  std::vector<DuplicatePoint> duplicates;     // points left out: same plan position as another
};

// Triangulates the surface's points and inserts its lines. `points` may be
// null (a surface without points: the message "\nKeine Punkte"); `lines`
// may be null, and a boundary in it must have been prepared with
// select_inside_points. The points keep their order; their y values may be
// evened out as sort_points_yx does.
TinBuild build_tin(const DtmPointArray* points, const DtmLineSet* lines, const TinBuildOptions& options,
                   TinLog& log);

// Puts a successful build into the surface, replacing its TIN and hull
// (the caller has erased the faces of the old TIN). A failed build changes
// nothing; the result says which happened.
bool adopt_tin(DtmSurface& surface, TinBuild&& build);

}  // namespace ov::terrain
