// The SRTM connection setup: the dialog with the local tile folder, the FTP
// server and its folder, and relief-srtm-setup, which shows it and stores
// the settings (also run by the module's start-up when they are missing).
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

class CAcSrtmSetup : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 166;
  static constexpr int kServer = 1017;
  static constexpr int kFtpPath = 1018;
  static constexpr int kLocalPath = 1019;

  explicit CAcSrtmSetup(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

  // In the host's form (the class library's strings).
  CString server;
  CString ftpPath;
  CString localPath;
};

// relief-srtm-setup: 0.
int cmd_srtm_setup();

}  // namespace ov::terrain
