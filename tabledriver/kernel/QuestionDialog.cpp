/*
 * Asks the user to confirm the removal of an alias, a table or a link definition, then hands the
 * job to the matching kernel call. The KBX$DLG_ functions check their arguments, build the texts
 * and call Ask, which runs the two-line dialog modally and returns the answer together with the
 * check box state. Nothing is removed unless Ask returns true; a refusal comes back as the
 * cancelled code, otherwise the result of the kernel call is passed on.
 */
#include "tabledriver/kernel/QuestionDialog.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CoolControls.h"
#include "tabledriver/kernel/KernelDispatch.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/InterfaceHelpers.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

constexpr int kCancelled = KBX_CANCELLED;

// "<key's text> <name> ?"
std::string question(const char* key, const char* name) { return MessageText(key) + " " + name + " ?"; }
std::string titleOf(const char* given, const char* key) {
  // A title from the caller wins; the message text of the key stands in for a null or empty one.
  return IsEmptyText(given) ? MessageText(key) : given;
}

}  // namespace

CYN_Msg::CYN_Msg() : CDialog(IDD) {
  SetTemplate("Anfrage", 271, 44);
  AddControl(kFirstLine, "Static", "", WS_VISIBLE | SS_LEFT, 20, 4, 245, 8);
  AddControl(kCheck, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 3, 16, 10, 10, "check");
  // The label is a control of its own beside the bare box, so disabling the box leaves this text
  // readable.
  AddControl(kSecondLine, "Static", "", WS_VISIBLE | SS_LEFT, 20, 16, 245, 8);
  AddControl(IDOK, "Button", "&Weiter  >>>", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 121, 30, 70, 13);
  AddControl(IDCANCEL, "Button", "&Abbruch", WS_VISIBLE | WS_TABSTOP, 199, 30, 70, 13);
}

BOOL CYN_Msg::OnInitDialog() {
  // No data exchange: the check box starts unchecked whatever the value.
  CCoolControlsManager::Instance().Install(GetSafeHwnd());
  SetWindowText(m_title.c_str());
  updateControls();
  return TRUE;
}

void CYN_Msg::updateControls() {
  SetDlgItemText(kFirstLine, m_firstLine.c_str());
  SetDlgItemText(kSecondLine, m_secondLine.c_str());
  SetDlgItemText(IDOK, m_continueText.c_str());
  SetDlgItemText(IDCANCEL, m_cancelText.c_str());
  if (CWnd* check = GetDlgItem(kCheck)) check->EnableWindow(m_checkEnabled ? TRUE : FALSE);
}

BOOL CYN_Msg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCheck && HIWORD(wParam) == BN_CLICKED) {
    // The state is kept by flipping the member on each click, not by reading the button; Ask takes
    // the result from here once the window is gone.
    m_check = m_check ? 0 : 1;
    updateControls();
    return TRUE;
  }
  if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDOK);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// On entry a negative check disables the box, while 0 or more enables it. On return check is never
// left at -1: it goes in as 0 and, with the box disabled, no click can change it. Null texts are
// shown as empty ones.
bool CYN_Msg::Ask(int, const char* title, int& check, const char* firstLine, const char* secondLine,
                  const char* continueText, const char* cancelText) {
  DriverResourceScope resources;
  CYN_Msg dialog;
  dialog.m_title = title ? title : "";
  dialog.m_firstLine = firstLine ? firstLine : "";
  dialog.m_secondLine = secondLine ? secondLine : "";
  dialog.m_continueText = continueText ? continueText : "";
  dialog.m_cancelText = cancelText ? cancelText : "";
  dialog.m_check = check < 0 ? 0 : check;
  dialog.m_checkEnabled = check >= 0;
  // 1 is IDOK, so Escape, the cancel button and a dialog that fails to open all count as a
  // refusal.
  const bool continued = dialog.DoModal() == 1;
  check = dialog.m_check;
  return continued;
}

int KBX$DLG_RemoveAlias(const char* dsm, const char* alias, const char* title, int offerAllModules) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  int check = offerAllModules ? 0 : -1;
  if (!CYN_Msg::Ask(0, titleOf(title, "ALIAS_ERASE_TITLE").c_str(), check,
                    question("ALIAS_ERASE_MSG_1", alias).c_str(), MessageText("ALIAS_ERASE_MSG_2").c_str(),
                    MessageText("ALIAS_ERASE_OK").c_str(), MessageText("ALIAS_ERASE_CANCEL").c_str()))
    return kCancelled;
  // With offerAllModules set, check starts at 0 and one click makes it 1, so "*" is passed in
  // place of the module name. Without the offer, -1 comes back as 0 and only dsm is used.
  return KBX$RemoveAlias(check ? "*" : dsm, alias);
}

int KBX$DLG_DeleteTable(const char* dsm, const char* alias, const char* table, const char* title) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!FindDsmModule(dsm)) return KBX_ERR_NO_MODULE;
  // Module and alias are looked up before the question, so the user isn't asked to confirm a
  // deletion that would fail on either.
  if (KBX$FindDSMAlias(dsm, alias) != KBX_OK) return KBX_ERR_ALIAS_UNKNOWN;
  // There is no option to offer here, so the box stays disabled and its line empty.
  int check = -1;
  if (!CYN_Msg::Ask(0, titleOf(title, "TABLE_ERASE_TITLE").c_str(), check,
                    question("TABLE_ERASE_MSG_1", table).c_str(), "", MessageText("TABLE_ERASE_OK").c_str(),
                    MessageText("TABLE_ERASE_CANCEL").c_str()))
    return kCancelled;
  CStringList tables;
  tables.AddTail(table);
  return KBX$DeleteTables(dsm, alias, &tables);
}

int KBX$DLG_RemoveLinkDef(const char* dsm, const char* link, const char* title, int offerStrip) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(link)) return KBX_ERR_NO_LINKDEF;
  if (!FindDsmModule(dsm)) return KBX_ERR_NO_MODULE;
  int check = offerStrip ? 0 : -1;
  if (!CYN_Msg::Ask(0, titleOf(title, "LINK_ERASE_TITLE").c_str(), check,
                    question("LINK_ERASE_MSG_1", link).c_str(), MessageText("LINK_ERASE_MSG_2").c_str(),
                    MessageText("LINK_ERASE_OK").c_str(), MessageText("LINK_ERASE_CANCEL").c_str()))
    return kCancelled;
  // The ticked box becomes the last argument as 1; if offerStrip was 0 it is 0.
  return KBX$Remove_LinkDef(dsm, link, check ? 1 : 0);
}
