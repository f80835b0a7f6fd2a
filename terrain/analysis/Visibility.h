// relief-vis: whether an observer above one point of the current surface
// sees a target above another, the sight line tested against the terrain
// section between them. The LISP form takes the points and heights as
// arguments and answers 1 (free) or 0 (blocked).
#pragma once

namespace ov::terrain {

int cmd_visibility();
int lisp_visibility();

}  // namespace ov::terrain
