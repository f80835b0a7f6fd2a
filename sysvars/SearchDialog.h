// The search dialog: finds variables whose name, description or value
// texts match a pattern, marks the hits Preselect and tells the window that
// opened it (WM_NOTIFY, code 0x400) with a number k: minus the hit count
// after a search, the hit position after weiter/zurück, minus the position
// after "alle Treffer".
#pragma once

#include <vector>

#include "framework/EditEx.h"
#include "platform/mfc/Dialog.h"

class cEnvDocCntx;
struct SysVarRecord;

class DlgFind2 : public CDialog {
 public:
  enum { IDD = 1121 };
  explicit DlgFind2(cEnvDocCntx& context, CWnd* parent = nullptr);

  void SetNotifyWindow(CWnd* window) { notify_ = window; }
  void SetRestrictToUserList(bool restrict) { restrict_ = restrict; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void runSearch();
  void step(int delta);
  void allHits();
  void sendResult(int k);
  void storeState();
  void layoutControls();

  cEnvDocCntx& context_;
  CEditEx pattern_{true};
  CWnd* notify_ = nullptr;
  bool restrict_ = false;
  std::vector<SysVarRecord*> hits_;
  int position_ = 0;
  CRect lastClient_;
};
