// relief-oberfl: inside a closed polyline, the plan area of the polygon,
// the plan area of the current surface's TIN and its sloped (3D) area, on
// the command line, in a report file, or as a LISP result.
#pragma once

#include <optional>
#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/earthworks/core/PolygonAreas.h"

namespace ov::terrain {

// relief-oberfl as command and as LISP function: (relief-oberfl ename)
// measures that polyline once and answers (A2 A3), or nil.
int cmd_surface_area();

// The measurement loop: with an entity, the LISP form (one polyline, a
// LISP result); else the interactive loop, writing the report file when
// one is named (whole after each polygon; a failed write is reported and
// ends the writing, the file keeps what it held).
int surface_area_run(const std::string* report_path, const ads_name* lisp_entity);

// The closed polygon of a polyline (picked, or the entity given), its arcs
// split and made counter-clockwise, and its plan area; none, with a
// message, when nothing fit was picked.
std::optional<AreaPolygon> pick_area_polygon(const ads_name* entity, double* polygon_area);

}  // namespace ov::terrain
