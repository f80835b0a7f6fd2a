#include "platform/cad/ed/View.h"

#include <algorithm>

#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/win/Window.h"

namespace {
bool g_dialogs = false;
}

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport*) {
  if (!view) return Acad::eNullObjectPointer;
  const AcGePoint2d c = view->centerPoint();
  const ov::input::Point3 screen = ov::hostvars::point("SCREENSIZE");
  const double aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 16.0 / 9.0;
  const double size = std::max(view->height(), view->width() / aspect);
  if (size <= 0) return Acad::eInvalidInput;
  ov::hostvars::setPoint("VIEWCTR", {c.x, c.y, 0});
  ov::hostvars::setReal("VIEWSIZE", size);
  ov::transcript().record(ov::TranscriptKind::Call,
                          "view: VIEWCTR " + ov::input::formatPoint(ov::hostvars::point("VIEWCTR")) +
                              " VIEWSIZE " + ov::input::formatReal(size));
  return Acad::eOk;
}

int acedInitDialog(int useDialog) {
  g_dialogs = useDialog != 0;
  return RTNORM;
}

HWND adsw_acadMainWnd() { return GetMainWindow(); }

namespace {
// The drawing window has nothing of its own to do with messages.
class DrawingWindow : public WindowReceiver {
 public:
  LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
};
}  // namespace

HWND adsw_acadDocWnd() {
  static DrawingWindow receiver;
  static HWND window = nullptr;
  if (!window || !IsWindow(window))
    window = CreateWindowFor(&receiver, "AfxMDIChild", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600},
                             GetMainWindow(), 0);
  return window;
}

namespace ov {
bool hostDialogsWanted() { return g_dialogs; }
}  // namespace ov
