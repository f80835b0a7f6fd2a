#include "spotheights/model/PaletteServices.h"

#include <memory>

#include "platform/mfc/Window.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeSettings.h"

namespace {
std::unique_ptr<CPickSession> g_pickSession;
}

void hidePaletteForPicking() {
  if (CWnd* palette = g_settings.palette()) palette->ShowWindow(SW_HIDE);
  g_pickSession = std::make_unique<CPickSession>(98);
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
