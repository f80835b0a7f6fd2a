// The host's own windows and user-interface services seen through the class
// library: its main frame, its display colours and the controls it provides
// to dialogs (the slide display).
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

class CView;
class CWnd;

// The host's main window.
CWnd* acedGetAcadFrame();
// The view of the active drawing (a child of its document window; made on
// first use). Each repaint is recorded in the transcript ("drawing view
// repainted"), so what a module uncovers and invalidates can be seen.
CView* acedGetAcadDwgView();
// The host's docked command-line window, a child of the main window (made
// on first use; the same object while it lives).
CWnd* acedGetAcadDockCmdLine();

// The host's display colours (0x00BBGGRR); model-space background first,
// layout background second.
struct AcColorSettings {
  DWORD dwGfxModelBkColor = 0;
  DWORD dwGfxLayoutBkColor = 0;
};
bool acedGetCurrentColors(AcColorSettings* colors);
bool acedSetCurrentColors(AcColorSettings* colors);

namespace ov::cad {

// The class id of the host's slide display control. Its properties: 1 the
// slide file, 2 the background colour, 8 a flag set before each change;
// each setting is recorded in the transcript.
inline constexpr const char* kSlideControlClassId = "{8695A9D3-8E23-11D0-AFB0-B4F2CFB06B7E}";
// Black model space, white layouts: what a fresh host shows.
void resetCurrentColors();

}  // namespace ov::cad
