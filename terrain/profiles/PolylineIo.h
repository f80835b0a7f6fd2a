// Polylines of the drawing as stationed vertex lists and back: reading a
// POLYLINE or LWPOLYLINE, writing a list as a 2D or 3D polyline, writing
// the stretch of a section that lies on the surface, reversing a polyline
// in place and showing its direction with transient arrows.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// The application whose extended data marks the section polylines.
inline constexpr const char* kSectionApp = "DTMPRFL";

// Vertices closer than this in plan are one point of a drawn line: they
// make no segment of their own in a stationed 3D polyline.
inline constexpr double kMinimumSegment = 0.01;

// Reads a POLYLINE or LWPOLYLINE into a linear list stationed by plan
// length (arcs by their length); a closed one gets a closing copy of its
// first vertex. The application only asks for its extended data on the
// vertices. Null for any other entity, and for a polygon mesh (with an
// alert). The 3D flag is written for a POLYLINE only; closed always; the
// length when a list comes back. Any out parameter may be null.
VertexList read_polyline_vertices(const ads_name entity, const char* application, double* length, int* is_3d,
                                  int* closed);

// Write the list (once round for a ring) on the current layer as a 2D
// polyline with its bulges, or as a 3D polyline: RTNORM, or RTERROR for no
// list or an entity the host refuses (the writing stops there).
int write_polyline_2d(const StationVertex* first, bool closed);
int write_polyline_3d(const StationVertex* first, bool closed);

// Writes the list as a 3D POLYLINE (closed for a ring) on the layer, or on
// the current layer without one. A vertex within 0.01 in plan of its
// successor is left out (the last vertex of an open list never). 1 with the
// polyline's name in `made` (when given); 0 for a list of fewer than two
// vertices or a polyline the host refuses. A vertex the host refuses is
// left out.
int write_3d_polyline(const StationVertex* first, ads_name made, const char* layer);

// Writes the first stretch of a sectioned list that lies on the surface,
// from its first vertex with a triangle, as a 3D polyline on the current
// layer marked DTMPRFL (closed when the list ends where the stretch starts)
// and gives its name. With every_vertex the whole list counts as on the
// surface. RTERROR, nothing drawn, without a vertex on the surface.
int draw_profile_polyline(const StationVertex* first, ads_name made, bool every_vertex = false);

// Reverses the vertex order of a POLYLINE or LWPOLYLINE in the drawing;
// arcs stay on their side. RTNORM, or RTERROR with a message.
int reverse_polyline_entity(const ads_name entity);

// Transient arrows along the polyline: without a pick point a triangle at
// the middle of every segment (complementing ink), with one an arrow at
// the point on the nearest segment in the colour.
void show_polyline_direction(const ads_name entity, const double* pick_point, int colour);

}  // namespace ov::terrain
