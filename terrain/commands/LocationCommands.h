// The user's and LISP's access to the surface under a plan point: projecting
// a point onto the current surface, tracking the height under the cursor,
// moving objects onto the surface, the surface's normal and fall line at a
// point, and the current surface and the surface list as LISP data.
#pragma once

namespace ov::terrain {

// relief-itp: asks for a point, makes a POINT at the surface height there
// and returns that point to LISP.
int cmd_project_point();
// The LISP form of relief-itp: the point comes as an optional argument
// (asked for without one); returns it with the surface height, unchanged
// outside the TIN; makes no entity.
int lisp_project_point();
// relief-track: shows the triangle and height under the moving cursor;
// returns the picked point with its height, or nil for a key.
int cmd_track_tin();
// relief-schieb and relief-ssmove: sets the z of the insertion or centre
// point (group 10) of the selected blocks, texts, circles and points to the
// surface height under it. The LISP form takes a selection set.
int cmd_move_onto_surface();

// relief-getsfactive: (name layer) of the current surface, or nil.
int lisp_get_active_surface();
// relief-getsflist: one (name layer) per surface of the drawing, the last
// surface of the list first; nil without surfaces.
int lisp_get_surface_list();
// relief-itpnorm and relief-itpslope: the unit normal and the fall vector
// of the surface under the point given as argument (asked for without one).
int lisp_normal_at_point();
int lisp_slope_at_point();

}  // namespace ov::terrain
