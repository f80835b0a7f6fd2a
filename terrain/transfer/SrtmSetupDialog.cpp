/*
 * Shows the connection settings in a dialog and stores what was entered. cmd_srtm_setup loads the
 * settings, fills the dialog's strings before DoModal and, after OK, converts them back and saves.
 * DoDataExchange carries the texts between the edits and the strings in both directions.
 */
#include "terrain/transfer/SrtmSetupDialog.h"

#include "platform/mfc/DataExchange.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"

namespace ov::terrain {
namespace {}  // namespace

CAcSrtmSetup::CAcSrtmSetup(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("SRTM Verbindungs-Setup", 250, 100);
  AddControl(-1, "Static", "FTP Server:", WS_VISIBLE, 7, 9, 70, 10);
  AddControl(kServer, "Edit", "", kEdit, 80, 7, 160, 12);
  AddControl(-1, "Static", "FTP-Pfad:", WS_VISIBLE, 7, 27, 70, 10);
  AddControl(kFtpPath, "Edit", "", kEdit, 80, 25, 160, 12);
  AddControl(-1, "Static", "Lokales Verzeichnis:", WS_VISIBLE, 7, 45, 70, 10);
  AddControl(kLocalPath, "Edit", "", kEdit, 80, 43, 160, 12);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 75, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 62, 75, 50, 14);
}

void CAcSrtmSetup::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kServer, server);
  DDX_Text(dx, kFtpPath, ftpPath);
  DDX_Text(dx, kLocalPath, localPath);
}

int cmd_srtm_setup() {
  srtm_settings_load();
  // A reference into the shared settings: the assignments after OK change them in memory, and they
  // must come before srtm_settings_save.
  SrtmSettings& srtm = registry_settings().srtm;
  CAcSrtmSetup dialog;
  dialog.localPath = ansi_to_wide(srtm.local_path).c_str();
  dialog.server = ansi_to_wide(srtm.ftp_server).c_str();
  dialog.ftpPath = ansi_to_wide(srtm.ftp_path).c_str();
  // Cancelling leaves the settings as they were loaded. The result is 0 here too, so a caller
  // cannot tell a cancel from a save.
  if (dialog.DoModal() != IDOK) return 0;
  srtm.local_path = wide_to_ansi(dialog.localPath.GetString());
  srtm.ftp_server = wide_to_ansi(dialog.server.GetString());
  srtm.ftp_path = wide_to_ansi(dialog.ftpPath.GetString());
  srtm_settings_save();
  return 0;
}

}  // namespace ov::terrain
