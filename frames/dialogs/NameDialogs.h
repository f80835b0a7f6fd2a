// The small name dialogs: the name of a new layout (205), and the name a
// plan or map template is stored under (206), in plan mode with whether the
// template file is saved at once.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

// The name of a new layout (template 205).
class CDLgLayoutNeu : public CDialog {
 public:
  enum { IDD = 205, kName = 224, kLabel = 225, kHelp = 211 };
  CDLgLayoutNeu();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

  CString layoutName;
  int mode = 0;  // 1 from the plan tab, 2 from the map tab (help topic)
};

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
