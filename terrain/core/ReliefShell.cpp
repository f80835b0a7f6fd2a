#include "terrain/core/ReliefShell.h"

#include <string>

#include "platform/cad/app/CommandStack.h"
#include "platform/win/CodePage.h"
#include "terrain/core/CommandTable.h"
#include "terrain/core/Dispatcher.h"
#include "terrain/core/DrawingContext.h"
#include "terrain/core/HostCalls.h"
#include "terrain/core/RegistrySettings.h"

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
  read_registry_settings();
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

int show_help(const char*, const char*) {
  const std::string topic = cp1252Upper(current_command_name());
  const bool earthworks = topic == "RELIEF-PRISMA" || topic == "RELIEF-ELLING";
  const char* helpFile = earthworks ? "Erdarbeiten.chm" : "relief.chm";
  const char* topicFile = earthworks ? "Erdarbeiten.top" : "relief.top";
  ResBufPtr args(acutBuildList(RTSTR, "ovax_help", RTSTR, helpFile, RTSTR, topicFile, RTSTR, topic.c_str(),
                               RTSTR, "relief", 0));
  resbuf* answer = nullptr;
  ads_invoke(args.get(), &answer);
  acutRelRb(answer);
  return RTNORM;
}

void open_home_page() {
  const RegistrySettings& settings = registry_settings();
  shell_open((settings.http_base + settings.product_url).c_str());
}

}  // namespace ov::terrain
