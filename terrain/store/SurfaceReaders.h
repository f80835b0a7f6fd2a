// Reading a stored surface's entities into its records on demand: points,
// point numbers, lines with their vertices, triangles and the hull.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Makes the requested parts (DtmLoadFlag bits) available and answers the
// requested parts that are present. Null surface: the surface dialog runs
// first and the current surface is used.
std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags);
bool read_points(DtmSurface& surface);
// Links each point to its number TEXT; the number of linked texts.
int read_point_numbers(DtmPointArray& points, const std::string& layer);
bool read_lines(DtmSurface& surface);
// Options behind the point id of a VERTEX's DTM0001 data; 0 or -5001.
int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity);
bool read_triangles(DtmSurface& surface);
// The hull of the TIN, clockwise from its head; null without triangles.
const DtmHull* build_hull(DtmSurface& surface);

// A copy of the points sorted by element id for lookups by id; the
// surface's array keeps its y/x order.
std::vector<DtmPoint*> points_by_id(const DtmPointArray& points);

}  // namespace ov::terrain
