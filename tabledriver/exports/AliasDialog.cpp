/*
 * Builds the alias dialog in code, fills it from the kernel and passes an accepted result on for
 * registration. RunAliasDialog sets the dialog's members before DoModal, OnInitDialog completes
 * them from the kernel's answers, and the edit handlers then write accepted typing to m_alias and
 * m_database and set m_changed. The enabled state of the controls is derived from those members,
 * so updateControls has to run after they change. Kernel functions are looked up at the point of
 * use; a missing one skips its step, or ends RunAliasDialog with KBX_FAULT. The table bitmap has
 * to be registered before the dialog opens, because OnInitDialog loads it by its id.
 */
#include "tabledriver/exports/AliasDialog.h"

#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CoolControls.h"
#include "platform/win/Module.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/store/InterfaceHelpers.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/MessageBoxes.h"

namespace {

using KBX_GetRegisteredAlias = DSM_GetRegisteredAlias;
using KBX_GetAliasInfo = DSM_GetAliasInfo;
using KBX_DirectGetDBTables = DSM_GetDBTables;
using KBX_RegisterAlias = DSM_RegisterAlias;
using KBX_GetInstalledDsm = int (*)(CStringList* names);

// Zero-based index into the strip RegisterDriverResources draws: 3 is the last of its four images,
// pixels 48 to 63 across.
constexpr int kTableImage = 3;

template <typename Fn>
Fn kernelFunction(const char* name) {
  // The name is not checked against Fn, so the type given by the caller must match the kernel's
  // real signature. The callers test the result for null before they call through it.
  return KernelFunction<Fn>(&theKbxSystem, name);
}

bool listHas(const CStringList& list, const CString& text) {
  for (POSITION p = list.GetHeadPosition(); p;)
    if (list.GetNext(p).CompareNoCase(text) == 0) return true;
  return false;
}

}  // namespace

CDbAliasDlg::CDbAliasDlg() : CDialog(IDD) {
  SetTemplate("Title", 155, 190);
  const DWORD label = WS_VISIBLE | SS_LEFT;
  const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // The captions of the three labels and of the IDOK and IDCANCEL buttons only hold until
  // OnInitDialog replaces them with the message texts.
  AddControl(kModuleLabel, "Static", "KBX-Modul", label, 3, 6, 45, 8);
  AddControl(kModule, "Edit", "", edit | ES_READONLY, 50, 4, 102, 12, "module");
  AddControl(kAliasLabel, "Static", "DB-Alias", label, 3, 22, 45, 8);
  AddControl(kAlias, "Edit", "", edit, 50, 20, 102, 12, "alias");
  AddControl(kDatabaseLabel, "Static", "Datenbank", label, 3, 36, 149, 8);
  AddControl(kDatabase, "Edit", "", edit, 3, 46, 149, 12, "database");
  AddControl(kTest, "Button", "test", WS_VISIBLE | WS_TABSTOP, 3, 81, 45, 12);
  AddControl(kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 50, 83, 100, 8);
  AddControl(kTables, "SysListView32", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL,
             3, 97, 149, 76, "tables");
  AddControl(IDOK, "Button", "Anwenden", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 3, 176, 73, 14);
  AddControl(IDCANCEL, "Button", "Schliessen", WS_VISIBLE | WS_TABSTOP, 79, 176, 73, 14);
}

BOOL CDbAliasDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CCoolControlsManager::Instance().Install(GetSafeHwnd());
  m_pImageList = std::make_unique<CImageList>();
  // RGB(2, 0, 0) is the transparent colour and must stay the same as the background colour in
  // RegisterDriverResources, or the icons get a visible frame.
  m_pImageList->Create(kTableBitmap, 16, 16, RGB(2, 0, 0));
  SetWindowText(m_title);
  SetDlgItemText(kModuleLabel, MessageText("DBALIAS_EDIT_MODULEMSG").c_str());
  SetDlgItemText(kAliasLabel, MessageText("DBALIAS_EDIT_ALIASMSG").c_str());
  SetDlgItemText(kDatabaseLabel, MessageText("DBALIAS_EDIT_FILEMSG").c_str());
  SetDlgItemText(IDOK, MessageText("DBALIAS_EDIT_OK").c_str());
  SetDlgItemText(IDCANCEL, MessageText("DBALIAS_EDIT_CANCEL").c_str());
  m_pTips = std::make_unique<COXToolTipCtrl>();
  m_pTips->Create(this);
  const std::pair<int, const char*> tips[] = {
      {kModule, "DBALIAS_TIP_DSM"},    {kAlias, "DBALIAS_TIP_DBALIAS"}, {kDatabase, "DBALIAS_TIP_DBFILE"},
      {kTables, "DBALIAS_TIP_TABLES"}, {IDOK, "DBALIAS_TIP_OK"},        {IDCANCEL, "DBALIAS_TIP_CANCEL"}};
  for (const auto& [id, key] : tips) m_pTips->AddTool(GetDlgItem(id), MessageText(key).c_str());
  m_pTips->SetDisplayOption(COXToolTipCtrl::kMultiLine);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kTables))) {
    // The list gets a plain pointer; the dialog owns the image list through m_pImageList and has
    // to keep it while the list is shown.
    list->SetImageList(m_pImageList.get(), LVSIL_SMALL);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, MessageText("DBALIAS_EDIT_COL_0").c_str(), LVCFMT_LEFT, 90);
    list->InsertColumn(1, MessageText("DBALIAS_EDIT_COL_1").c_str(), LVCFMT_LEFT, 130);
    list->DeleteAllItems();
  }
  m_aliases.RemoveAll();
  // Without this kernel function m_aliases stays empty, and aliasTyped then has no names to
  // refuse.
  if (auto registered = kernelFunction<KBX_GetRegisteredAlias>("KBX$GetRegisteredAlias"))
    registered(&m_aliases, m_dsmName);
  if (auto info = kernelFunction<KBX_GetAliasInfo>("KBX$GetAliasInfo")) {
    CStringList tables;
    CString database, description;
    int flags = 0;
    // An answer of 0 means the alias is known. Its own database then replaces a default set by
    // RunAliasDialog, and this must happen before fillTables, which asks for the tables of
    // m_database.
    if (info(&tables, &database, &description, &flags, m_dsmName, m_alias) == 0) {
      m_database = database;
      fillTables();
    }
  }
  kernelFunction<KBX_GetInstalledDsm>("KBX$GetInstalledDsm");  // looked up, not called
  // The texts go in before the change handlers may act on them.
  m_changed = 0;
  SetDlgItemText(kModule, m_dsmName);
  // Setting an edit's text raises EN_CHANGE, which leads through OnCommand into aliasTyped and
  // databaseTyped. The copies keep the intended values so that both members can be put back
  // afterwards.
  const CString alias = m_alias, database = m_database;
  SetDlgItemText(kAlias, alias);
  SetDlgItemText(kDatabase, database);
  m_alias = alias;
  m_database = database;
  // Cleared again because the handlers may have set it while the texts went in. The OK button
  // therefore starts disabled until the user changes something.
  m_changed = 0;
  SetDlgItemText(kStatus, "");
  updateControls();
  return FALSE;
}

void CDbAliasDlg::fillTables() {
  auto tables = kernelFunction<KBX_DirectGetDBTables>("KBX$DirectGetDBTables");
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kTables));
  // Leaves before anything is allocated, so there is nothing to free on this path.
  if (!tables || !list) return;
  CStringList names;
  DsmTableDef* defs = nullptr;
  // The old rows are removed only after the kernel has answered 0; on another answer the list
  // stays as it was.
  if (tables(&names, &defs, m_dsmName, m_database, 0) == 0) {
    list->DeleteAllItems();
    int row = 0;
    for (const DsmTableDef* t = defs; t; t = t->next, ++row) {
      std::string columns;
      // The separator is put before each name but the first, so columns ID and NAME become "ID,
      // NAME".
      for (const DsmColumnDef* c = t->columns; c; c = c->next)
        columns += (columns.empty() ? "" : ", ") + std::string(c->columnName.GetString());
      list->InsertItem(row, t->tableName, kTableImage);
      list->SetItemText(row, 1, columns.c_str());
    }
  }
  // The definitions chain belongs to this method once the call returns. It is released whatever
  // the answer was, which is why defs starts as null.
  FreeTableDefs(&defs);
}

// The notification code is in the high word of wParam and the control id in the low word. Changes
// of the two edits are handled here; the rest, the buttons included, goes to CDialog.
BOOL CDbAliasDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == EN_CHANGE && id == kAlias) {
    aliasTyped();
    return TRUE;
  }
  if (HIWORD(wParam) == EN_CHANGE && id == kDatabase) {
    databaseTyped();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDbAliasDlg::aliasTyped() {
  CString typed;
  GetDlgItemText(kAlias, typed);
  if (typed.IsEmpty() || typed.CompareNoCase(m_startAlias) == 0) return;
  // Runs on each change of the text, so the message appears as soon as the typed text equals a
  // registered name in whatever letter case. Such a name is not taken over into m_alias.
  if (listHas(m_aliases, typed)) {
    ShowMessageBox(1, MessageText("err0").c_str(), MessageText("err11a").c_str(),
                   MessageText("err11b").c_str());
    return;
  }
  m_alias = typed;
  m_changed = 1;
  updateControls();
}

void CDbAliasDlg::databaseTyped() {
  CString typed;
  GetDlgItemText(kDatabase, typed);
  if (typed.IsEmpty() || typed.CompareNoCase(m_database) == 0) return;
  m_database = typed;
  m_changed = 1;
  updateControls();
}

void CDbAliasDlg::updateControls() {
  auto enable = [&](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  const bool module = !m_dsmName.IsEmpty();
  // Bit 1 of m_mode opens the alias edit and bit 2 the database edit: mode 3 opens both, mode 1
  // only the alias. The database also needs a module name.
  enable(kAlias, (m_mode & 1) != 0);
  enable(kDatabase, (m_mode & 2) != 0 && module);
  enable(kTables, module && !m_database.IsEmpty());
  enable(IDOK, module && !m_alias.IsEmpty() && !m_database.IsEmpty() && m_changed);
  enable(IDCANCEL, true);
}

int RunAliasDialog(CString& alias, const char* dsm, const char* defaultDatabase, const char* caption,
                   const char* message, int mode, bool createForm) {
  DriverResourceScope resources;
  CDbAliasDlg dialog;
  dialog.m_title = caption ? caption : "";
  dialog.m_message = message ? message : "";
  dialog.m_dsmName = dsm ? dsm : "";
  dialog.m_startAlias = alias;
  dialog.m_alias = alias;
  // The edit form leaves the database empty here; OnInitDialog fetches it from the kernel by the
  // alias.
  if (createForm && defaultDatabase) dialog.m_database = defaultDatabase;
  dialog.m_mode = mode;
  if (dialog.DoModal() != IDOK) return KBX_CANCELLED;
  // Written before the registration, so the caller sees the accepted name even if registering
  // fails. A cancelled dialog leaves the caller's string untouched.
  alias = dialog.m_alias;
  auto registerAlias = kernelFunction<KBX_RegisterAlias>("KBX$RegisterAlias");
  if (!registerAlias) return KBX_FAULT;
  int flags = createForm ? mode : 0;
  // A database no alias names yet is registered as a new one.
  if ((flags & 1) && DSM$FindDSMDatabase(nullptr, dsm, dialog.m_database) != KBX_OK) flags &= ~1;
  return registerAlias(dsm, dialog.m_alias, dialog.m_database, flags);
}

void RegisterDriverResources(HINSTANCE module) {
  // Four 16-pixel images of the table list; the mask colour around a square.
  ov::mfc::ResourceImage images;
  images.width = 64;
  images.height = 16;
  const COLORREF colours[4] = {RGB(0, 0, 128), RGB(0, 128, 0), RGB(128, 0, 0), RGB(0, 96, 160)};
  // Pixels are appended row by row, 64 for each of the 16 rows, so y has to be the outer loop.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const int inner = x % 16;
      // Leaves a border of two pixels round a 12 by 12 square. For x = 20, y = 5, inner is 4 and
      // the pixel takes colours[1]; for x = 16, inner is 0 and it gets the mask colour.
      const bool square = inner >= 2 && inner < 14 && y >= 2 && y < 14;
      images.pixels.push_back(square ? colours[x / 16] : RGB(2, 0, 0));
    }
  ov::mfc::setBitmapResource(CDbAliasDlg::kTableBitmap, std::move(images), module);
}
