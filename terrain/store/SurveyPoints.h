// Survey points in the drawing: finding a point by its printed number,
// drawing a point array as POINT entities, removing a point from a surface
// with its entity, and handing a new point array to a surface. The point
// library without host calls is in PointLibrary.h; one survey point is
// written by write_survey_point (SurfaceStorage.h).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The first point, in array order, whose formatted number is the text; it
// prints "\nPunkt:<number> <x> <y> <z>" for the point found. A null slot
// ends the search with a message and no result.
DtmPoint* find_point_by_number(std::span<DtmPoint* const> points, const char* text);

// Registers DTM0001 and writes every point that has no POINT entity yet on
// the layer, with or without the DTM0001 data; the number written.
int draw_points(DtmPointArray& points, const std::string& layer, bool with_data);

// Removes the point from the surface's array (loading the points when the
// surface has none): erases its POINT entity, frees the record and closes
// the gap. 1 when removed, 0 when the point is not in the array or its
// entity cannot be erased (then it stays in both).
int remove_point(DtmSurface& surface, const DtmPoint* point);

// The surface a point command works on (the current one, else the one the
// surface dialog makes current) with its points loaded (and the other
// parts of the load flags). Null, with "\nKeine Fläche aktiviert." or
// "\nKeine Punkte auf aktiver Fläche.", when there is none or it has no points.
DtmSurface* surface_with_points(std::uint32_t flags);

// Makes the points the surface's point array. The lines, the TIN and the
// hull refer to the old points, so they go with them and are read again on
// the next load.
void replace_points(DtmSurface& surface, std::unique_ptr<DtmPointArray> points);

}  // namespace ov::terrain
