// The alias dialog (template 1098): the driver's name, the alias and the
// database typed, the tables the kernel knows for that database listed.
// It asks the kernel (its KBX$ functions, found by name in the kernel's
// module) for the registered aliases, an alias's information and the
// tables, and registers the result through the kernel.
#pragma once

#include <memory>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/StringCollections.h"
#include "platform/uikits/ToolTipCtrl.h"

class CDbAliasDlg : public CDialog {
 public:
  static constexpr UINT IDD = 1098;
  static constexpr int kModuleLabel = 1213, kModule = 1222, kAliasLabel = 1215, kAlias = 1216,
                       kDatabaseLabel = 1219, kDatabase = 1218, kTest = 1223, kStatus = 1224, kTables = 1220;
  static constexpr UINT kTableBitmap = 145;

  CDbAliasDlg();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CString m_title;
  CString m_message;
  CString m_dsmName;
  CString m_startAlias;
  CString m_alias;
  CString m_database;
  CStringList m_aliases;
  int m_mode = 0;
  int m_changed = 0;
  std::unique_ptr<CImageList> m_pImageList;
  std::unique_ptr<COXToolTipCtrl> m_pTips;

 private:
  void fillTables();
  void aliasTyped();
  void databaseTyped();
  void updateControls();
};

// Runs the dialog for the alias in the string (create form: the default
// database shown, the mode passed on as registration flags; edit form: the
// database from the alias, flags 0) and registers the result through the
// kernel. -100 when cancelled, else the registration's answer (3 when the
// kernel offers no registration).
int RunAliasDialog(CString& alias, const char* dsm, const char* defaultDatabase, const char* caption,
                   const char* message, int mode, bool createForm);

// The driver's resources the dialog shows (the table list's bitmap).
void RegisterDriverResources(HINSTANCE module);
