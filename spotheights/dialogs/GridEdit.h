// The point table's in-place edit box over a name or a height cell. In the
// name column only the bare number between the name prefix and suffix can
// be changed; elsewhere the typed characters are filtered. The edit ends
// when the box loses the focus, with the cell's text or, after Escape or
// when a number cell is emptied, the text the cell had before.
#pragma once

#include <string>

#include "platform/mfc/Edit.h"

class CGridEdit : public CEdit {
 public:
  ~CGridEdit() override = default;

  // Starts editing the cell (row, column) with its text: creates the window
  // when the object has none. Answers the creation result, or TRUE.
  BOOL Show(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
            const std::string& allowedChars, const std::string& cellText);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_row = -1;
  int m_col = -1;
  bool m_escape = false;
  std::string m_allowedChars;
  std::string m_initialText;

 private:
  // The bare name's start P and end E in the name text shown.
  void bareNameBounds(int& start, int& end) const;
  bool nameCharAllowed(UINT ch) const;
  // Enter or Escape: the page hears the text, then the table takes the focus.
  void endByKey(bool escape);
  void paste();

  bool m_closing = false;  // the edit ended and WM_CLOSE is posted
};
