// The browser's main window: the variable list with its four arrangements,
// the description box, the value field, a menu bar, a tool bar of twenty
// buttons and a three-part status bar. It reads, checks and sets the
// host's variables itself while it is open and always ends with
// actionCode 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/ToolTipCtrl.h"

class cEnvDocCntx;
struct SysVarRecord;

// Control and command ids of the main dialog.
namespace envid {
inline constexpr int List = 9002, Description = 9003, Value = 9004;
inline constexpr int New = 8027, Open = 8028, Save = 8029, SaveAs = 8030, End = 8031;
inline constexpr int SelectAll = 8032, Invert = 8033, SelectNew = 8034, Find = 8035;
inline constexpr int ShowAll = 8036, ShowList = 8037, SortLetter = 8038, SortTheme = 8039, SortGlobeA = 8040,
                     SortGlobeT = 8041;
inline constexpr int Add = 8042, Delete = 8043, SetSelection = 8044, SetAll = 8045, Compare = 8046;
inline constexpr int Help = 8047, Info = 8048, ShowErrorLog = 1116, Config = 1117;
inline constexpr int FirstButton = 7000;
// What the search dialog sends its owner.
inline constexpr UINT SearchResult = 0x400;
}  // namespace envid

class cDlgEnvRep : public CDialog {
 public:
  enum { IDD = 1000 };
  explicit cDlgEnvRep(cEnvDocCntx& context, CWnd* parent = nullptr);
  ~cDlgEnvRep() override;

  // 0 the user ended the dialog; 1 first load; 2 re-reading; 16 nothing pending.
  int actionCode = 0;
  int visibleDescriptionLines = 3;

  // ---- the list (arrangements, filters, rows) ----------------------------------
  void InitListControl();
  void FillList();
  void InsertVariableRow(const std::string& prefix, int row, SysVarRecord* record);
  void RememberSelection();
  void OnSearchResult(int k);
  // The record a row shows; nullptr for a heading row and for a row whose
  // record no longer exists.
  SysVarRecord* RecordOfRow(int row) const;

  // ---- the current variable and setting ------------------------------------------
  void ShowVariable(SysVarRecord* record);
  void ShowVariableStatus(SysVarRecord* record);
  void SetStatusTexts(const std::string& t0, const std::string& t1, const std::string& t2);
  void CommitValue();
  void SetMarkedVariables();
  SysVarRecord* CurrentVariable() const { return current_; }

  // ---- personal value lists ----------------------------------------------------------
  bool NewList();
  void OpenList();
  void SaveList();
  void SaveListAs();
  void AddVariables();
  void DeleteVariables();
  void Configure();

  // ---- load and error log ---------------------------------------------------------------
  bool LoadVariables();
  bool WriteErrorLog(std::vector<std::string>& lines, const std::string& folder, const std::string& name,
                     bool echo);
  void ShowErrorLog();

  CListCtrl& List() { return list_; }
  CStatusBarCtrl& StatusBar() { return status_; }
  cEnvDocCntx& Context() { return context_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void createBars();
  void setTitle();
  void setMenuTexts();
  void updateMenuStates();
  void updateToolBarStates();
  void setView(int viewFlag);
  void setArrangement(int arrangement);
  void toggleCompare();
  void selectRows(int command);
  void onListKeyDown(WORD key);
  void onListClick();
  void showContextMenu(int x, int y);
  void layoutControls();
  void layoutStatusParts();
  void updateDescriptionScrollBar();
  void saveGeometry();
  void end();
  void drawVariableRow(LPDRAWITEMSTRUCT item);
  bool passesFilter(const SysVarRecord& record) const;
  int findRowOf(const SysVarRecord* record) const;

  cEnvDocCntx& context_;
  CToolBarCtrl toolBar_;
  CImageList toolImages_;
  std::unique_ptr<CToolTipCtrl> toolTips_;
  CEdit description_;
  CEdit value_;
  CListCtrl list_;
  CImageList listImages_;
  CStatusBarCtrl status_;
  std::vector<std::string> logLines_;
  std::unique_ptr<CMenu> contextMenu_;
  CMenu menu_;
  SysVarRecord* current_ = nullptr;
  bool committing_ = false;
  CRect lastClient_;
};
