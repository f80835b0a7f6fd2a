// Checks that a TIN holds together: every triangle counter-clockwise with
// three distinct corners, every neighbour link answered by a link back across
// the same edge, both sides of an edge with the same code, and only the codes
// lines give. Tests call it after every edit; it is cheap enough for any TIN.
#pragma once

#include <string>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

// True when the TIN holds together; otherwise false and, when asked, the
// first problem found.
bool is_valid(const DtmTriangleArray& triangles, std::string* problem = nullptr);

}  // namespace ov::terrain
