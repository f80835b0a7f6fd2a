/*
 * Runs one edit of a name or number cell in a box laid over it. Show stores the cell, its text and
 * the allowed characters before it creates the window, since WM_CREATE already reads them. Keys
 * and pastes are then filtered, and for a name the caret position counts as well. Enter and Escape
 * tell the page first and then move the focus; the loss of focus itself reports the final text to
 * the table and posts WM_CLOSE.
 */
#include "spotheights/dialogs/GridEdit.h"

#include <algorithm>
#include <optional>

#include "platform/mfc/ControlMessages.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/GridEditNum.h"
#include "spotheights/dialogs/GridMessages.h"
#include "spotheights/dialogs/WindowText.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

void refuse() { MessageBeep(MB_ICONEXCLAMATION); }

// Codes from 0x80 up are refused before the cast to char could change their value.
bool isListed(const std::string& allowed, UINT ch) {
  return ch != 0 && ch < 0x80 && allowed.find(static_cast<char>(ch)) != std::string::npos;
}

}  // namespace

BOOL CGridEdit::Show(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                     const std::string& allowedChars, const std::string& cellText) {
  // A window whose edit has just ended is on its way out: the new edit
  // gets a window of its own (gone before the members name the new cell).
  if (m_hWnd && m_closing) DestroyWindow();
  m_closing = false;
  m_row = row;
  m_col = column;
  m_allowedChars = allowedChars;
  m_initialText = cellText;
  m_escape = false;
  if (m_hWnd) return TRUE;
  return Create(style, rect, parent, id);
}

// With prefix "P" and suffix "a", "P200a" gives start 1 and end 4. A text shorter than the affixes
// gives an end before the start, even a negative one, so callers must allow for that.
void CGridEdit::bareNameBounds(int& start, int& end) const {
  start = static_cast<int>(g_settings.NamePrefix.size());
  end = static_cast<int>(windowText(this).size()) - static_cast<int>(g_settings.NameSuffix.size());
}

bool CGridEdit::nameCharAllowed(UINT ch) const {
  int p = 0, e = 0, s = 0, selEnd = 0;
  bareNameBounds(p, e);
  GetSel(s, selEnd);
  // Backspace takes the character left of the caret: at the start it would eat the prefix, while
  // at the end it removes the last digit.
  if (ch == 8) return p < s && s <= e;
  if (isGridControlKey(ch)) return true;
  if (s < p || s > e) return false;
  const std::string bare =
      e > p ? windowText(this).substr(static_cast<std::size_t>(p), e - p) : std::string();
  // No leading zero: neither in front of a number nor behind a lone zero.
  if (ch == '0' && s == p && s == selEnd && !bare.empty()) return false;
  // In "P0a" with the caret at 2, a further digit would make "05".
  if (bare == "0" && s == p + 1) return false;
  return true;
}

void CGridEdit::endByKey(bool escape) {
  // Must precede SetFocus below, whose WM_KILLFOCUS picks the old or the new text by this flag.
  if (escape) m_escape = true;
  const std::string text = escape ? m_initialText : windowText(this);
  CWnd* table = GetParent();
  if (!table) return;
  if (const HWND page = ::GetParent(table->m_hWnd)) {
    sendGridShowValue(page, kGridZValueField, text);
    sendGridSetValue(page, m_row, m_col, text);
  }
  table->SetFocus();
}

BOOL CGridEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    endByKey(msg->wParam == VK_ESCAPE);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CGridEdit::paste() {
  // An empty list turns pasting off, whereas in WM_CHAR it means that typing is not filtered by
  // character.
  if (m_allowedChars.empty()) return;
  if (!OpenClipboard(m_hWnd)) {
    Default();
    return;
  }
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    // Copied while the memory is locked; the handle stays the clipboard's and is not freed here.
    if (const auto* chars = static_cast<const char*>(GlobalLock(data))) text = chars;
    GlobalUnlock(data);
  }
  // Closed before Default(), because the edit control opens the clipboard itself to paste.
  CloseClipboard();
  if (!text) return;
  // A text with a character the cell does not take is not pasted, silently.
  const bool fits = std::all_of(text->begin(), text->end(),
                                [&](char c) { return m_allowedChars.find(c) != std::string::npos; });
  // Default() passes on the message being handled, so paste() works only when called from
  // WM_PASTE.
  if (fits) Default();
}

LRESULT CGridEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT created = CEdit::WindowProc(message, wParam, lParam);
      if (created == -1) return -1;
      if (CWnd* table = GetParent())
        SendMessage(WM_SETFONT, static_cast<WPARAM>(table->SendMessage(WM_GETFONT)), TRUE);
      ShowWindow(SW_SHOW);
      SetWindowText(m_initialText.c_str());
      if (m_col == kColName) {
        int p = 0, e = 0;
        bareNameBounds(p, e);
        // Selects the bare number, 1 to 4 in "P200a". Without max a negative end would extend the
        // selection over the suffix.
        SetSel(p, std::max(p, e));
      } else {
        SetSel(0, -1);
      }
      SendMessage(EM_SCROLLCARET);
      SetFocus();
      return created;
    }
    case WM_CHAR: {
      const UINT ch = static_cast<UINT>(wParam);
      if (!m_allowedChars.empty() && !isListed(m_allowedChars, ch) && !isGridControlKey(ch)) {
        refuse();
        return 0;
      }
      if (m_col == kColName && !nameCharAllowed(ch)) {
        refuse();
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      // Delete sends no WM_CHAR and is checked here. It takes the character right of the caret, so
      // position 4 in "P200a" is refused: the suffix would go.
      if (m_col == kColName && wParam == VK_DELETE) {
        int p = 0, e = 0, s = 0, selEnd = 0;
        bareNameBounds(p, e);
        GetSel(s, selEnd);
        if (!(p <= s && s < e)) {
          refuse();
          return 0;
        }
      }
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      std::string text = windowText(this);
      // An emptied name goes to the table, which says that a name is needed.
      if (m_escape || (text.empty() && m_col != kColName)) text = m_initialText;
      if (CWnd* table = GetParent()) sendEndOfCellEdit(table->m_hWnd, GetDlgCtrlID(), m_row, m_col, text);
      m_closing = true;
      PostMessage(WM_CLOSE);
      return result;
    }
    case WM_CLOSE: {
      // Only the close posted after a lost focus may end the window; others are ignored.
      if (!m_closing) return 0;
      m_closing = false;
      break;
    }
    case WM_PASTE:
      paste();
      return 0;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
