// The commands that build a surface's TIN as a whole: relief-tin, which
// triangulates the current surface, shows the result and draws it as faces
// on request, and rebuild_tin, the same in memory only for the commands that
// need a TIN with its hull.
#pragma once

namespace ov::terrain {

struct DtmSurface;

// The surface a command works on: the current one, else the one the surface
// dialog makes current. Null, with a message, when there is still none.
DtmSurface* surface_for_command();

// relief-tin. A failed triangulation leaves the surface, its faces in the
// drawing included, with the TIN it had. RTNORM.
int cmd_triangulate();
// The LISP form: nothing without a current surface; otherwise relief-tin
// without the drawing question.
int lisp_triangulate();
// relief-tinzeig: the current surface's TIN as transient vectors.
int cmd_show_tin();
// relief-tinzeich: the TIN in memory as faces, replacing those it has; a
// surface kept in a surface file is refused.
int cmd_draw_tin();
// relief-tinout: one line per triangle (format_triangle_line) into the file
// the user names, replacing it.
int cmd_write_tin_file();
// relief-p2spl: points picked in plan set on the smooth surface (with the
// weight asked first) as POINT entities on the current layer.
int cmd_point_on_spline_surface();
// relief-blzeig: the lines and the hull of the current surface as
// transient vectors.
int cmd_show_breaklines();
// relief-tinlö: erases the faces of the current surface's TIN and frees its
// triangles with their hull. Also run by the commands that delete survey
// points, whose TIN would name them. RTNORM.
int cmd_delete_tin();
// Re-triangulates the current surface in memory and builds its hull; element
// ids stay 0, nothing is drawn or printed on success.
void rebuild_tin();

}  // namespace ov::terrain
