// Drawing lines taken over as breaklines of a surface (relief-blhol and the
// shared take_breaklines), and the automatic boundary (relief-blgen).
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Takes the old-style POLYLINEs (not those of this surface already) and the
// LINEs of the selection over as breaklines of the surface: their vertices
// become survey points (numbered from the start number) unless a point
// stands there, and the lines are written anew on the surface's layer. The
// sources stay in the drawing whatever the move flag says (callers rely on
// it). The number of new points; 0 when it ended early or added nothing,
// the drawing then as it was. The error log is written anew for this run,
// and shown when segments were found twice; "Abbrechen" there changes
// nothing.
int take_breaklines(DtmSurface* surface, const ads_name selection, bool move, int start_number);

// Writes each line as a breakline polyline with the next element ids of the
// surface, and stores the counter; the number written.
int write_taken_lines(std::vector<std::unique_ptr<DtmLine>>& lines, DtmSurface& surface);

// relief-blhol, as a command and as the LISP function (relief-blhol ss
// [mode [start]]). Both reload the surface's points and lines afterwards.
int cmd_take_breaklines();

// relief-blgen: the boundary of the points' triangulation with flat
// boundary triangles cut away under the break angle asked, shown and, on
// request, drawn as a closed 3D polyline on the current layer.
int cmd_generate_boundary();

}  // namespace ov::terrain
