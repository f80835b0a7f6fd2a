// The buttons of a message box by its style: the one reading of the MB_*
// button bits, for the box that shows them and the driver that answers it.
#pragma once

#include <vector>

namespace ov {

// The ID* answers a box of the MB_* style `flags` offers, in their order on
// the box; empty for a button set there is no box for.
std::vector<int> messageBoxButtonsOf(unsigned flags);

}  // namespace ov
