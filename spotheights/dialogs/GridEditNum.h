// The page's own number fields beside the point table (the "Selected"
// height and the operator's value): an edit that lets through only listed
// characters and, left empty, takes back its last number.
#pragma once

#include <string>

#include "platform/mfc/Edit.h"

class CGridEditNum : public CEdit {
 public:
  ~CGridEditNum() override = default;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Characters that may be typed; empty lets through only the control keys.
  std::string m_allowedChars;
  // The last non-empty text the field held when it lost the focus.
  std::string m_lastText;
};

// Backspace, Ctrl+C, Ctrl+V and Ctrl+X: the keys every filtered field of the
// point table lets through.
bool isGridControlKey(UINT ch);
