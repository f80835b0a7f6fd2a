#include "platform/mfc/PropertySheet.h"

#include <algorithm>

#include "platform/mfc/TabCtrl.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

// ---- CPropertyPage -------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
  if (captionId) caption_.LoadString(captionId);
  CDialog::SetTemplate(caption_, 200, 120, WS_CHILD | DS_CONTROL);
}

void CPropertyPage::SetTemplate(LPCTSTR caption, int width, int height) {
  if (caption_.IsEmpty() && caption) caption_ = caption;
  CDialog::SetTemplate(caption, width, height, WS_CHILD | DS_CONTROL);
}

CString CPropertyPage::GetCaption() const { return caption_; }

BOOL CPropertyPage::OnSetActive() {
  // The first time OnInitDialog has just filled the controls.
  if (firstActivation_)
    firstActivation_ = false;
  else
    UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {
  if (!sheet_) {
    CDialog::OnOK();
    return;
  }
  modified_ = FALSE;
}

void CPropertyPage::OnCancel() {
  if (!sheet_) CDialog::OnCancel();
}

void CPropertyPage::SetModified(BOOL changed) {
  modified_ = changed;
  if (!sheet_) return;
  bool any = false;
  for (CPropertyPage* p : sheet_->pages_) any = any || p->modified_;
  sheet_->enableApply(any);
}

void CPropertyPage::CancelToClose() {
  if (!sheet_ || !sheet_->m_hWnd) return;
  sheet_->SetDlgItemText(IDOK, "Close");
  if (CWnd* cancel = sheet_->GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
  // Inside a sheet the dialog keys belong to the sheet; a page on its own
  // is part of the dialog that holds it, whose default and Cancel buttons
  // take Enter and Escape.
  if (sheet_) return FALSE;
  if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
      (GetStyle() & WS_CHILD))
    return FALSE;
  return CDialog::PreTranslateMessage(msg);
}

// ---- CPropertySheet --------------------------------------------------------------------

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), startPage_(selectPage), title_(caption) {}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), startPage_(selectPage) {
  title_.LoadString(captionId);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
  if (m_hWnd) {
    if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(tab->GetItemCount(), page->GetCaption());
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
  if (page->m_hWnd) page->DestroyWindow();
  page->sheet_ = nullptr;
  pages_.erase(pages_.begin() + index);
  if (m_hWnd)
    if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
  if (active_ == index) {
    active_ = -1;
    if (m_hWnd && !pages_.empty()) activate(std::min(index, GetPageCount() - 1));
  } else if (active_ > index) {
    --active_;
  }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(active_); }

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    startPage_ = static_cast<UINT>(index);
    return TRUE;
  }
  if (index == active_) return TRUE;
  if (!leaveActivePage()) return FALSE;
  return activate(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCTSTR title, UINT) {
  title_ = title;
  if (m_hWnd) SetWindowText(title_);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
}

BOOL CPropertySheet::PressButton(int button) {
  switch (button) {
    case PSBTN_OK:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
      return TRUE;
    case PSBTN_CANCEL:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
      return TRUE;
    case PSBTN_APPLYNOW:
      SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED));
      return TRUE;
    default:
      return FALSE;
  }
}

void CPropertySheet::buildTemplate() {
  // As large as the largest page, with the tab strip above and the buttons below.
  int width = 100, height = 60;
  for (CPropertyPage* p : pages_) {
    (void)p;
    width = std::max(width, 212);
    height = std::max(height, 130);
  }
  SetTemplate(title_, width + 14, height + 50, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  AddControl(AFX_IDC_TAB_CONTROL, "SysTabControl32", "", WS_VISIBLE | WS_TABSTOP, 7, 7, width, height + 14);
  const int y = height + 28;
  AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, width - 150, y, 50, 14);
  AddControl(IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, width - 96, y, 50, 14);
  AddControl(ID_APPLY_NOW, "Button", "&Apply", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, width - 42, y, 50, 14);
}

INT_PTR CPropertySheet::DoModal() {
  if (Controls().empty()) buildTemplate();
  return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  if (Controls().empty()) buildTemplate();
  return CDialog::Create(0, parent);
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CTabCtrl* tab = GetTabControl())
    for (int i = 0; i < GetPageCount(); ++i)
      tab->InsertItem(i, pages_[static_cast<std::size_t>(i)]->GetCaption());
  if (!pages_.empty()) activate(std::min(static_cast<int>(startPage_), GetPageCount() - 1));
  return FALSE;  // the focus is in the page
}

bool CPropertySheet::activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  if (!page->m_hWnd) {
    if (!page->Create(page->GetTemplateId(), this)) return false;
    // Into the tab control's display area.
    if (CTabCtrl* tab = GetTabControl()) {
      CRect area;
      tab->GetWindowRect(&area);
      ScreenToClient(&area);
      tab->AdjustRect(FALSE, &area);
      page->MoveWindow(&area);
    }
  }
  active_ = index;
  if (CTabCtrl* tab = GetTabControl()) tab->SetCurSel(index);
  page->ShowWindow(SW_SHOW);
  page->OnSetActive();
  if (CWnd* first = page->GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
  return true;
}

bool CPropertySheet::leaveActivePage() {
  CPropertyPage* page = GetActivePage();
  return !page || !page->m_hWnd || page->OnKillActive();
}

bool CPropertySheet::applyAll() {
  if (!leaveActivePage()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = pages_[static_cast<std::size_t>(i)];
    if (!page->m_hWnd) continue;
    if (!page->OnApply()) {
      activate(i);
      return false;
    }
  }
  enableApply(false);
  return true;
}

void CPropertySheet::enableApply(bool enable) {
  if (CWnd* apply = m_hWnd ? GetDlgItem(ID_APPLY_NOW) : nullptr) apply->EnableWindow(enable);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDOK:
        if (applyAll()) EndDialog(IDOK);
        return TRUE;
      case IDCANCEL: {
        CPropertyPage* page = GetActivePage();
        if (page && page->m_hWnd && !page->OnQueryCancel()) return TRUE;
        for (CPropertyPage* p : pages_)
          if (p->m_hWnd) p->OnReset();
        EndDialog(IDCANCEL);
        return TRUE;
      }
      case ID_APPLY_NOW:
        applyAll();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(AFX_IDC_TAB_CONTROL)) {
    if (header->code == TCN_SELCHANGING) {
      *result = leaveActivePage() ? FALSE : TRUE;
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      if (CTabCtrl* tab = GetTabControl()) activate(tab->GetCurSel());
      *result = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
