#include "spotheights/model/PaletteServices.h"

#include <memory>

#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/Window.h"
#include "platform/win/Window.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeSettings.h"

namespace {
std::unique_ptr<CPickSession> g_pickSession;
}

CPickSession* hidePaletteForPicking() {
  CWnd* palette = g_settings.palette();
  if (!palette) return nullptr;
  CWnd* frame = acedGetAcadFrame();
  if (frame) frame->EnableWindow(TRUE);
  palette->ShowWindow(SW_HIDE);
  if (frame) ::SetActiveWindow(frame->GetSafeHwnd());
  g_pickSession = std::make_unique<CPickSession>(98);
  return g_pickSession.get();
}

void restorePaletteAfterPicking() {
  g_pickSession.reset();
  if (CWnd* palette = g_settings.palette()) {
    palette->EnableWindow(TRUE);
    palette->ShowWindow(SW_SHOW);
    palette->SetFocus();
  }
}

CPickSession* getPickSession() { return g_pickSession.get(); }
