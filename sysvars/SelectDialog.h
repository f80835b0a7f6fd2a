// The variable selection dialog: every variable of the model in the main
// dialog's arrangement; OK adds the selected ones to the personal list.
#pragma once

#include <memory>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/ToolTipCtrl.h"

class cEnvDocCntx;
struct SysVarRecord;

class cDlgSlctSysVar : public CDialog {
 public:
  enum { IDD = 1007 };
  explicit cDlgSlctSysVar(cEnvDocCntx& context, CWnd* parent = nullptr);

  void FillList();
  void OnSearchResult(int k);
  CListCtrl& List() { return list_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  SysVarRecord* recordOfRow(int row) const;
  void selectRows(bool invert);
  void saveState();
  void layoutControls();

  cEnvDocCntx& context_;
  CListCtrl list_;
  CImageList images_;
  std::unique_ptr<CMenu> contextMenu_;
  CToolTipCtrl tips_;
  CRect lastClient_;
};
