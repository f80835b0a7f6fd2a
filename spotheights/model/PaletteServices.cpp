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

void stepAside(CWnd* dialog) {
  CWnd* frame = acedGetAcadFrame();
  if (frame) frame->EnableWindow(TRUE);
  if (dialog) dialog->ShowWindow(SW_HIDE);
  if (frame) ::SetActiveWindow(frame->GetSafeHwnd());
}

void bringBack(CWnd* dialog) {
  if (!dialog) return;
  dialog->EnableWindow(TRUE);
  dialog->ShowWindow(SW_SHOW);
  ::SetActiveWindow(dialog->GetSafeHwnd());
  bool focusInside = false;
  for (HWND h = ::GetFocus(); h && !focusInside; h = ::GetParent(h)) focusInside = h == dialog->GetSafeHwnd();
  if (!focusInside) dialog->SetFocus();
}

void hidePalette() { stepAside(g_settings.palette()); }

void restorePalette() { bringBack(g_settings.palette()); }

CPickSession* hidePaletteForPicking() {
  if (!g_settings.palette()) return nullptr;
  hidePalette();
  g_pickSession = std::make_unique<CPickSession>(98);
  return g_pickSession.get();
}

void restorePaletteAfterPicking() {
  g_pickSession.reset();
  restorePalette();
}

CPickSession* getPickSession() { return g_pickSession.get(); }
