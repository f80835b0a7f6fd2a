// The host's view and main window as modules reach them.
#pragma once

#include "platform/cad/db/ErrorStatus.h"
#include "platform/win/WinTypes.h"

class AcDbViewTableRecord;
class AcDbViewport;

// Makes the view current: VIEWCTR takes its centre, VIEWSIZE its height
// (the width decides when it is wider than the screen). The viewport is
// not used (one view here).
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);
// Whether the next command runs its dialogs (1) or its command-line form
// (0). Commands here have no dialogs; the setting is kept and answered.
int acedInitDialog(int useDialog = 1);
// The host's main window.
HWND adsw_acadMainWnd();
// The window of the active drawing, a child of the main window.
HWND adsw_acadDocWnd();

namespace ov {
// The setting of the last acedInitDialog (for commands that ask).
bool hostDialogsWanted();
}  // namespace ov
