// The pictures of the options dialog, registered as the module's resources:
// the dialog icon (7002) and the strip of button images (7003: 0 picks a
// distance, 1 chooses a layer), magenta standing for transparent.
#pragma once

#include "platform/win/WinTypes.h"

void registerTileCraftPictures(HINSTANCE module);
