// What the dialogs ask of the host when they step aside for work in the
// drawing and come back, the one way every dialog does it; and for the pick
// runs, hiding the main dialog with the pick session that lives while it is
// hidden. Without a main dialog there is nothing to step aside from: no
// session is made and nothing is shown again.
#pragma once

class CPickSession;
class CWnd;

// Steps a dialog aside for work in the drawing: the host's window enabled
// and made the active window, the dialog hidden.
void stepAside(CWnd* dialog);
// Brings a dialog back after work in the drawing: enabled, shown and made
// the active window, with the keyboard focus in it (the control that had it
// keeps it, as the dialog manager gives it back on activation).
void bringBack(CWnd* dialog);
// The main dialog (the palette) stepped aside and brought back.
void hidePalette();
void restorePalette();

// Enables and activates the host's window, hides the main dialog and
// starts the pick session (point display mode 98); the new session, or
// null when there is no main dialog.
CPickSession* hidePaletteForPicking();
// Ends the session (PDMODE comes back) and shows the main dialog again.
void restorePaletteAfterPicking();
CPickSession* getPickSession();
