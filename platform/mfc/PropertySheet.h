// Property pages and sheets. A CPropertyPage is a child dialog; it works
// inside a CPropertySheet or on its own as a child window of any dialog
// (Create with the dialog as parent). A CPropertySheet is a dialog with a
// tab control (id AFX_IDC_TAB_CONTROL), one tab per page, and the buttons
// OK, Cancel and Apply (ID_APPLY_NOW, enabled by SetModified); here it
// derives from CDialog so the interaction driver runs it like any dialog.
//
// Pages are created when first shown. Switching tabs asks the active page
// (OnKillActive, which validates with UpdateData) and refuses the switch
// when it fails; then OnSetActive of the new page. OK and Apply end the
// active page and apply every created page (OnApply, whose default is
// OnOK); Cancel asks OnQueryCancel, then resets every page (OnReset, whose
// default is OnCancel).
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"

class CPropertySheet;
class CTabCtrl;

constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int PSBTN_OK = 1;
constexpr int PSBTN_CANCEL = 2;
constexpr int PSBTN_APPLYNOW = 3;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);

  // The page's template; pages are always child windows.
  void SetTemplate(LPCTSTR caption, int width, int height);
  CString GetCaption() const;

  virtual BOOL OnSetActive();
  // UpdateData(TRUE): FALSE keeps the page active.
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  // Inside a sheet these only mark the page as applied or reset.
  void OnOK() override;
  void OnCancel() override;
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return modified_; }
  void CancelToClose();
  BOOL PreTranslateMessage(MSG* msg) override;

  CPropertySheet* GetParentSheet() const { return sheet_; }

 private:
  friend class CPropertySheet;
  CPropertySheet* sheet_ = nullptr;
  CString caption_;
  bool firstActivation_ = true;
  BOOL modified_ = FALSE;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return active_; }
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCTSTR title, UINT style = 0);
  CTabCtrl* GetTabControl() const;
  BOOL PressButton(int button);

  INT_PTR DoModal() override;
  // Modeless.
  BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class CPropertyPage;
  void buildTemplate();
  // Shows the page, creating it at first; FALSE when that fails.
  bool activate(int index);
  bool leaveActivePage();
  bool applyAll();
  void enableApply(bool enable);

  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
  UINT startPage_ = 0;
  CString title_;
};
