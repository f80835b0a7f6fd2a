#include "terrain/relief/ReliefShell.h"

#include <clocale>
#include <string>

#include "platform/cad/app/CommandStack.h"
#include "platform/win/CodePage.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/relief/CommandTable.h"
#include "terrain/transfer/SrtmSetupDialog.h"

namespace ov::terrain {

AcRx::AppRetCode relief_entry_point(AcRx::AppMsgCode message, void* app_id) {
  switch (message) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(app_id);
      acrxRegisterAppMDIAware(app_id);
      start_up();
      DrawingContexts::instance().free_current_surfaces();
      break;
    case AcRx::kUnloadAppMsg:
      unload();
      DrawingContexts::instance().free_current_surfaces();
      break;
    case AcRx::kLoadDwgMsg:
      // The host keeps function definitions per drawing.
      DrawingContexts::instance().free_current_surfaces();
      register_functions(command_table());
      break;
    case AcRx::kEndMsg:
    case AcRx::kQuitMsg:
      DrawingContexts::instance().free_current_surfaces();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

void start_up() {
  // The module's texts are Windows-1252 bytes and its numbers use '.':
  // the "C" locale takes both as they are, whatever the host runs in.
  std::setlocale(LC_ALL, "C");
  read_registry_settings(command_table());
  // A user without SRTM settings is asked for them before the banner.
  if (registry_settings().srtm_setup_due) cmd_srtm_setup();
  const RegistrySettings& settings = registry_settings();
  ads_printf("%s", kBannerLine);
  ads_printf("\n                   Kelmo Software - Geländemodellierung\n");
  ads_printf("\n                   %s\n", settings.http_base.c_str());
  ads_printf("\nEine Liste der verfügbaren Funktionen können Sie mit dem Befehl:relief? aufrufen\n");
  if (settings.language) ads_printf("\nSprache %s\n", settings.language->c_str());
  ads_printf("\n%s\n", kVersionLine);
}

void unload() {
  DrawingContexts::instance().free_current_surfaces();
  acedRegCmds->removeGroup(kCommandGroup);
}

int cmd_load_status() {
  ads_retstr(kBannerLine);
  return 0;
}

}  // namespace ov::terrain
