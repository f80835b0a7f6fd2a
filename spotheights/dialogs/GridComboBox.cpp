/*
 * Runs one drop-down edit from Show to the window's end. Show stores the cell and the choices, and
 * WM_CREATE fills the list from them. When the list closes, the page gets the entry and the focus
 * goes back to the table; the resulting WM_KILLFOCUS reports the end of the edit to the table and
 * posts WM_CLOSE. m_closing marks the time between that post and the window's end.
 */
#include "spotheights/dialogs/GridComboBox.h"

#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/GridMessages.h"

BOOL CGridComboBox::Show(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                         const std::vector<std::string>& choices, const std::string& cellText,
                         int selection) {
  // The old window may still wait for its posted WM_CLOSE; it goes before the members below
  // describe another cell.
  if (m_hWnd && m_closing) DestroyWindow();
  m_closing = false;
  m_row = row;
  m_col = column;
  m_escape = false;
  m_choices = choices;
  m_initialText = cellText;
  BOOL result = TRUE;
  if (!m_hWnd) result = Create(style, rect, parent, id);
  // Only now does the list have entries: WM_CREATE, which adds them, runs inside Create.
  if (m_hWnd) SetCurSel(selection);
  return result;
}

// Answering TRUE keeps the message from being translated, so no WM_CHAR would follow; it is sent
// by hand for WindowProc to act on.
BOOL CGridComboBox::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the drop-down, not to the dialog's buttons.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    ::SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    ::SendMessage(msg->hwnd, WM_CHAR, msg->wParam == VK_RETURN ? 13 : 27, msg->lParam);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

void CGridComboBox::onCloseUp() {
  const int index = GetCurSel();
  CString text;
  if (index >= 0) GetLBText(index, text);
  CWnd* table = GetParent();
  if (!table) return;
  if (const HWND page = ::GetParent(table->m_hWnd)) {
    if (m_col == kColZStatus) sendGridShowValue(page, kGridZStatusList, text.GetString());
    if (m_col == kColXYStatus) sendGridShowValue(page, kGridXYStatusList, text.GetString());
    sendGridSetValue(page, m_row, m_col, text.GetString());
  }
  table->SetFocus();
}

BOOL CGridComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
    onCloseUp();
    return TRUE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CGridComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT created = CComboBox::WindowProc(message, wParam, lParam);
      if (created == -1) return -1;
      if (CWnd* table = GetParent())
        SendMessage(WM_SETFONT, static_cast<WPARAM>(table->SendMessage(WM_GETFONT)), TRUE);
      SetFocus();
      ResetContent();
      for (const std::string& choice : m_choices) AddString(choice.c_str());
      return created;
    }
    case WM_CHAR:
      if (wParam == 27 || wParam == 13) {
        // Set before the focus moves, because WM_KILLFOCUS runs inside SetFocus and reads the flag
        // to choose the text.
        if (wParam == 27) m_escape = true;
        if (CWnd* table = GetParent()) table->SetFocus();
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
      std::string text = m_initialText;
      if (!m_escape) {
        CString shown;
        GetWindowText(shown);
        text = shown.GetString();
      }
      if (CWnd* table = GetParent()) sendEndOfCellEdit(table->m_hWnd, GetDlgCtrlID(), m_row, m_col, text);
      m_closing = true;
      // Posted, not sent, so that the window outlives the message it is still handling.
      PostMessage(WM_CLOSE);
      return result;
    }
    case WM_CLOSE:
      if (!m_closing) return 0;
      m_closing = false;
      break;
    default:
      break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}
