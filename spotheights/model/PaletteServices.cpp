#include "spotheights/model/PaletteServices.h"

#include <map>
#include <memory>

#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/Window.h"
#include "platform/win/Window.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

std::unique_ptr<CPickSession> g_pickSession;
// The control that had the keyboard focus in each dialog stepped aside, as
// the dialog manager keeps it for a dialog that is not active.
std::map<HWND, HWND> g_focusAside;

bool isWithin(HWND window, HWND dialog) {
  for (HWND h = window; h; h = ::GetParent(h))
    if (h == dialog) return true;
  return false;
}

}  // namespace

void stepAside(CWnd* dialog) {
  CWnd* frame = acedGetAcadFrame();
  if (frame) frame->EnableWindow(TRUE);
  if (dialog) {
    const HWND focus = ::GetFocus();
    if (isWithin(focus, dialog->GetSafeHwnd())) g_focusAside[dialog->GetSafeHwnd()] = focus;
    dialog->ShowWindow(SW_HIDE);
  }
  if (frame) ::SetActiveWindow(frame->GetSafeHwnd());
}

void bringBack(CWnd* dialog) {
  if (!dialog) return;
  const HWND window = dialog->GetSafeHwnd();
  dialog->EnableWindow(TRUE);
  dialog->ShowWindow(SW_SHOW);
  ::SetActiveWindow(window);
  HWND kept = nullptr;
  if (const auto it = g_focusAside.find(window); it != g_focusAside.end()) {
    kept = it->second;
    g_focusAside.erase(it);
  }
  // The control that had the focus gets it back while it is still one of
  // the dialog's; otherwise the dialog takes it.
  if (kept && ::IsWindow(kept) && isWithin(kept, window))
    ::SetFocus(kept);
  else if (!isWithin(::GetFocus(), window))
    dialog->SetFocus();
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
