// Where a dialog kept from an earlier run opens again. A kept position comes
// from a settings file that may have been edited by hand, copied from another
// machine with other screens, or damaged: one off the desktop would open the
// dialog where the user can neither see nor move it, and it would be stored
// again on closing. Such a dialog opens at its default place instead, and so
// stores a position on the desktop.
#pragma once

#include "platform/win/WinTypes.h"

namespace ov::fw {

// A window's top-left corner at (x, y) lies on the desktop and at least 10
// pixels short of its right and bottom edges, so its caption can be grabbed.
bool isOnDesktop(int x, int y);
// A window rectangle whose corner is on the desktop (as above) and whose
// width and height are positive and no larger than the desktop's.
bool isOnDesktop(const RECT& window);

}  // namespace ov::fw
