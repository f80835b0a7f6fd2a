/*
 * Shows the driver's modeless wait message and its modal file dialog. ShowWaitMessage keeps one
 * CWaitMsg per caller-held slot and creates, updates or destroys it according to whether the slot
 * is filled and text is given. While it works, a DriverResourceScope points the class library at
 * the driver's own module.
 */
#include "tabledriver/store/InterfaceHelpers.h"

#include <cstdlib>

#include "platform/mfc/FileDialog.h"
#include "platform/mfc/Resources.h"
#include "tabledriver/store/KbxSystem.h"

namespace {

constexpr DWORD kOpenFlags = 0x281000;
constexpr DWORD kSaveFlags = 0x298806;

}  // namespace

// The old handle is saved before it is replaced, so nested scopes unwind to the module that was
// set first.
DriverResourceScope::DriverResourceScope() : saved_(AfxGetResourceHandle()) {
  AfxSetResourceHandle(theKbxSystem.moduleInstance);
}

DriverResourceScope::~DriverResourceScope() { AfxSetResourceHandle(saved_); }

namespace {

void showAndFocus(CWaitMsg* dialog) {
  dialog->ShowWindow(SW_SHOWNORMAL);  // restored
  dialog->UpdateWindow();
  dialog->SetFocus();
}

}  // namespace

CWaitMsg::CWaitMsg(CWnd* parent, UINT templateId, const char* caption, const char* text)
    : CDialog(templateId ? templateId : kTemplate, parent),
      m_pParent(parent),
      m_templateId(templateId ? templateId : kTemplate),
      m_hasCaption(caption != nullptr),
      m_caption(caption ? caption : ""),
      m_text(text ? text : "") {
  SetTemplate("", 275, 25, WS_POPUP | WS_BORDER);
  AddControl(kTextId, "Static", "Static", SS_CENTER | WS_CHILD | WS_VISIBLE, 3, 7, 267, 12);
}

// Runs while Create is still in progress, so the constructor must already have stored the parent,
// caption and text.
BOOL CWaitMsg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hasCaption) SetWindowText(m_caption.c_str());
  SetDlgItemText(kTextId, m_text.c_str());
  if (m_pParent) {
    RECT parent, self;
    m_pParent->GetWindowRect(&parent);
    GetWindowRect(&self);
    const int parentWidth = std::abs(parent.right - parent.left),
              parentHeight = std::abs(parent.bottom - parent.top);
    const int width = std::abs(self.right - self.left), height = std::abs(self.bottom - self.top);
    // Half the difference in size centres the dialog: a parent from 100 to 900 and a dialog 300
    // wide give 100 + (800 - 300) / 2 = 350. The zero sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, parent.left + (parentWidth - width) / 2, parent.top + (parentHeight - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  UpdateWindow();
  return TRUE;
}

void ShowWaitMessage(CWaitMsg** slot, const char* text, CWnd* parent, UINT templateId, const char* caption) {
  DriverResourceScope resources;
  const bool hasText = text && *text;
  // An open dialog only changes its text; parent, templateId and caption count only when a dialog
  // is created.
  if (*slot && hasText) {
    (*slot)->m_text = text;
    (*slot)->SetDlgItemText(CWaitMsg::kTextId, text);
    showAndFocus(*slot);
    return;
  }
  if (*slot) {
    (*slot)->DestroyWindow();
    delete *slot;
    *slot = nullptr;
    return;
  }
  if (!hasText) return;
  auto* dialog = new CWaitMsg(parent, templateId, caption, text);
  // Uses the stored template number, since a templateId of 0 has become kTemplate there. The slot
  // is filled only after success, so a failed Create leaves it empty.
  if (!dialog->Create(dialog->m_templateId, parent)) {
    delete dialog;
    return;
  }
  *slot = dialog;
  showAndFocus(dialog);
}

bool AskFileName(std::string& path, bool open, const char* description, const char* mask, bool withAllFiles) {
  // Builds description and mask pairs split by bars and closed by a double bar: "Tables" and
  // "*.tbl" give "Tables (*.tbl)|*.tbl||".
  std::string filter = std::string(description ? description : "") + " (" + (mask ? mask : "") + ")|" +
                       (mask ? mask : "") + "|";
  if (withAllFiles) filter += MessageText("all_files_desc") + "|" + MessageText("all_files_mask") + "|";
  filter += "|";
  CFileDialog dialog(open ? TRUE : FALSE, mask, path.c_str(), open ? kOpenFlags : kSaveFlags, filter.c_str());
  // Cancelling leaves the caller's path untouched.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().GetString();
  return true;
}
