// CEdit: the edit control. Text positions (selection, line index) count
// bytes of the UTF-8 text, like CString; the text limit counts characters
// (UTF-16 units, as the platform does). The control keeps the text, the
// selection, the modified flag, the read-only state and the text limit; it
// tells its parent EN_SETFOCUS / EN_KILLFOCUS, EN_UPDATE and EN_CHANGE (also
// when a single-line edit's text is set by the program), EN_MAXTEXT.
#pragma once

#include "platform/mfc/Window.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  // start -1 removes the selection; end -1 is the end of the text.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();

  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  // 0 is the largest limit.
  void LimitText(int maxChars = 0);
  void SetLimitText(UINT maxChars);
  UINT GetLimitText() const;
  void SetPasswordChar(TCHAR c);
  TCHAR GetPasswordChar() const;

  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  // Copies line `line` (no terminator added, as the platform does); returns its length.
  int GetLine(int line, LPTSTR buffer, int maxLength) const;
  void LineScroll(int lines, int chars = 0);
};
