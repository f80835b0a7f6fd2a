#include "platform/cad/ui/HostFrame.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/base/Transcript.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/OleControls.h"
#include "platform/mfc/View.h"
#include "platform/mfc/Window.h"
#include "platform/win/Window.h"

namespace {

AcColorSettings& colors() {
  static AcColorSettings settings{0x00000000, 0x00FFFFFF};
  return settings;
}

// The slide display: shows a slide file on a background; here it records
// what it is told to show.
class SlideControl : public ov::mfc::DispatchObject {
 public:
  bool setProperty(DISPID id, const ov::mfc::PropertyValue& value, std::string& error) override {
    using Kind = ov::mfc::PropertyValue::Kind;
    char text[64];
    switch (id) {
      case 1:
        if (value.kind != Kind::String) break;
        ov::transcript().record(ov::TranscriptKind::Call, "slide file " + value.text);
        return true;
      case 2:
        if (value.kind != Kind::Long) break;
        std::snprintf(text, sizeof text, "slide back colour %08X", static_cast<unsigned>(value.longValue));
        ov::transcript().record(ov::TranscriptKind::Call, text);
        return true;
      case 8:
        if (value.kind != Kind::Bool) break;
        ov::transcript().record(ov::TranscriptKind::Call,
                                std::string("slide property 8 ") + (value.boolValue ? "true" : "false"));
        return true;
      default:
        error = "unknown property";
        return false;
    }
    error = "type mismatch";
    return false;
  }
};

// The host provides the control to every dialog from its start.
const bool slideRegistered = [] {
  ov::mfc::registerControlClass(ov::cad::kSlideControlClassId,
                                [](HWND) { return std::make_unique<SlideControl>(); });
  return true;
}();

}  // namespace

CWnd* acedGetAcadFrame() { return CWnd::FromHandle(GetMainWindow()); }

namespace {

// The drawing's view: the host draws the drawing itself; here a repaint is
// only recorded.
class DrawingView : public CView {
 public:
  void OnDraw(CDC*) override { ov::transcript().record(ov::TranscriptKind::Call, "drawing view repainted"); }
};

}  // namespace

CView* acedGetAcadDwgView() {
  static CView* view = nullptr;
  const HWND document = adsw_acadDocWnd();
  if (view && view->GetSafeHwnd() && ::IsWindow(view->GetSafeHwnd()) &&
      ::GetParent(view->GetSafeHwnd()) == document)
    return view;
  // A view whose window went with its document deleted itself.
  view = new DrawingView;
  RECT area{};
  ::GetClientRect(document, &area);
  if (!view->CreateEx(0, "Window", "", WS_CHILD | WS_VISIBLE, area, CWnd::FromHandle(document), 0)) {
    delete view;
    view = nullptr;
  }
  return view;
}

CWnd* acedGetAcadDockCmdLine() {
  // Kept for the whole session, like the host's own bar.
  static CWnd* commandLine = new CWnd;
  if (!commandLine->GetSafeHwnd() || !::IsWindow(commandLine->GetSafeHwnd()))
    commandLine->CreateEx(0, "Window", "Command Line", WS_CHILD | WS_VISIBLE, CRect(0, 900, 1280, 1000),
                          acedGetAcadFrame(), 0);
  return commandLine;
}

bool acedGetCurrentColors(AcColorSettings* settings) {
  if (!settings) return false;
  *settings = colors();
  return true;
}

bool acedSetCurrentColors(AcColorSettings* settings) {
  if (!settings) return false;
  colors() = *settings;
  return true;
}

namespace ov::cad {

void resetCurrentColors() { colors() = AcColorSettings{0x00000000, 0x00FFFFFF}; }

}  // namespace ov::cad
