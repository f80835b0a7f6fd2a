// The module's pictures, as its resource script would hold them: icons
// 12011 (nothing selected), 12017 (the dialog's), 12021 (SketchUp's path),
// 12025 (the shortcut) and the bitmap SELECT_OBJECTS of the pick button.
#pragma once

#include "platform/win/WinTypes.h"

namespace skl {

void registerSketchLinkPictures(HINSTANCE module);

}  // namespace skl
