// The small name dialog (template 206): the name a plan or map template is
// stored under, and in plan mode whether the template file is saved at once.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class CDlgNameSelect : public CDialog {
 public:
  enum { IDD = 206, kLabel = 228, kName = 230, kAutoSave = 232, kHelp = 229 };
  CDlgNameSelect();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

  int mode = 1;  // 1 plan template, 0 map template
  CString name;
  int autoSave = 0;
};
