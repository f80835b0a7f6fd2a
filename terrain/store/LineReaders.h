// Reading a stored surface's lines with their vertices.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

bool read_lines(DtmSurface& surface);
// Options behind the point id of a VERTEX's DTM0001 data; 0 or -5001.
int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity);

}  // namespace ov::terrain
