// Sections as commands: the section A-B across a surface from hull to hull
// (relief-prfschn), the profile between two points for LISP (relief-prof)
// and polylines draped onto the current surface (relief-plprj).
#pragma once

namespace ov::terrain {

int cmd_section_ab();
int cmd_profile_between_points();
int cmd_project_polyline();

}  // namespace ov::terrain
