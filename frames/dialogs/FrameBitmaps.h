// The module's bitmaps, registered as the module's resources: the arrows of
// the preview toggle and the images of the rows' in-place buttons.
#pragma once

#include "platform/win/WinTypes.h"

enum : UINT {
  kBitmapPickRect = 212,    // 16 x 15: a dashed rectangle with a red diagonal arrow
  kBitmapTextHeight = 215,  // 16 x 16: two letters T with red measuring lines
  kBitmapArrowRight = 220,  // preview hidden: show it
  kBitmapArrowLeft = 221,   // preview shown: hide it
};

void registerFrameBitmaps(HINSTANCE module);
