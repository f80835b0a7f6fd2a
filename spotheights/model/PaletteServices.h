// What the pick runs ask of the main dialog: hiding it for a pick in the
// drawing (with the pick session that lives while it is hidden) and
// bringing it back. Without a main dialog there is nothing to step aside
// from: no session is made and nothing is shown again.
#pragma once

class CPickSession;

// Enables and activates the host's window, hides the main dialog and
// starts the pick session (point display mode 98); the new session, or
// null when there is no main dialog.
CPickSession* hidePaletteForPicking();
// Ends the session (PDMODE comes back) and shows the main dialog again.
void restorePaletteAfterPicking();
CPickSession* getPickSession();
