// The surface file commands: relief-fdout and relief-export write the
// current surface to a surface file or, by the chosen extension, its text
// listing; relief-import reads a surface file into a new surface and draws
// it. Each answers RTNORM.
#pragma once

namespace ov::terrain {

int cmd_write_surface_file();
int cmd_import_surface_file();

}  // namespace ov::terrain
