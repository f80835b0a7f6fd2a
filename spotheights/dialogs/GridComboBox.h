// The point table's in-place drop-down over a status cell: it offers the
// page's choices, tells the page the chosen entry as soon as the list
// closes, and ends the edit when it loses the focus (with the cell's
// former text after Escape).
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/ComboBox.h"

class CGridComboBox : public CComboBox {
 public:
  ~CGridComboBox() override = default;

  // Starts editing the cell (row, column) with its text and choices:
  // creates the window when the object has none and selects the entry at
  // selection (-1: none). Answers the creation result, or TRUE.
  BOOL Show(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
            const std::vector<std::string>& choices, const std::string& cellText, int selection);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  int m_row = -1;
  int m_col = -1;
  bool m_escape = false;
  std::string m_initialText;
  std::vector<std::string> m_choices;

 private:
  void onCloseUp();
  bool m_closing = false;  // the edit ended and WM_CLOSE is posted
};
