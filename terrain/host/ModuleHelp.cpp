/*
 * Serves the help button and the logo of the terrain dialogs. help_or_logo_clicked takes a click
 * and passes it to show_help, which asks a LISP function for the topic named after the running
 * command, or to open_home_page, which joins two registry settings into an address for the shell.
 */
#include "terrain/host/ModuleHelp.h"

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/win/CodePage.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

int show_help(const char*, const char*) {
  const std::string topic = cp1252Upper(current_command_name());
  const bool earthworks = topic == "RELIEF-PRISMA" || topic == "RELIEF-ELLING";
  const char* helpFile = earthworks ? "Erdarbeiten.chm" : "relief.chm";
  const char* topicFile = earthworks ? "Erdarbeiten.top" : "relief.top";
  // The first text names the LISP function to call, the rest are its arguments.
  ResBufPtr args(acutBuildList(RTSTR, "ovax_help", RTSTR, helpFile, RTSTR, topicFile, RTSTR, topic.c_str(),
                               RTSTR, "relief", 0));
  resbuf* answer = nullptr;
  const int status = ads_invoke(args.get(), &answer);
  // The product core answers nil when it finds no such help file: say which,
  // as the other modules do, rather than let the button do nothing.
  if (status == RTNORM && (!answer || answer->restype == RTNIL))
    ads_alert(format_text("Hilfedatei\n    %s\nnicht gefunden", helpFile).c_str());
  acutRelRb(answer);
  return RTNORM;
}

void open_home_page() {
  const RegistrySettings& settings = registry_settings();
  shell_open((settings.http_base + settings.product_url).c_str());
}

void add_logo(TerrainDialog& dialog, int x, int y) {
  // SS_NOTIFY makes the static control report clicks; without it STN_CLICKED would not arrive in
  // help_or_logo_clicked.
  dialog.AddControl(kLogoControl, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, x, y, 40, 40);
}

bool help_or_logo_clicked(int help_button, int id, int code) {
  if (id == help_button) {
    show_help();
    return true;
  }
  if (id == kLogoControl && code == STN_CLICKED) {
    open_home_page();
    return true;
  }
  return false;
}

}  // namespace ov::terrain
