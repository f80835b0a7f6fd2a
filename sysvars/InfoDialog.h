// The about box: title, version, command and a notice line over the logo.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"

inline constexpr const char* kEnvReportNotice = "OV·HORTAVO - System-Variablen anzeigen und setzen";

class cDlgInfo : public CDialog {
 public:
  enum { IDD = 1097 };
  enum ControlId : int {
    kLogo = 1204,
    kTitle = 1201,
    kVersion = 1202,
    kCommand = 1203,
    kNotice = 1200,
  };
  cDlgInfo(CWnd* parent, std::string title, std::string version, std::string command, std::string notice);

 protected:
  BOOL OnInitDialog() override;

 private:
  std::string texts_[4];
};
