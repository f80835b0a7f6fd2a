// What the pick runs ask of the main dialog: hiding it for a pick in the
// drawing (with the pick session that lives while it is hidden) and
// bringing it back.
#pragma once

class CPickSession;

void hidePaletteForPicking();
void restorePaletteAfterPicking();
CPickSession* getPickSession();
