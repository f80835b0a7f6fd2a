/*
 * Filters typing in a number field and, when the focus leaves, either remembers the text or puts
 * the last one back if the field is empty.
 */
#include "spotheights/dialogs/GridEditNum.h"

#include "platform/mfc/ControlMessages.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/WindowText.h"

bool isGridControlKey(UINT ch) { return ch == 8 || ch == 3 || ch == 22 || ch == 24; }

LRESULT CGridEditNum::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      const UINT ch = static_cast<UINT>(wParam);
      const bool listed =
          ch != 0 && ch < 0x80 && m_allowedChars.find(static_cast<char>(ch)) != std::string::npos;
      // Control keys pass even though they are not listed; without them backspace and the
      // clipboard keys would be refused with a beep.
      if (!listed && !isGridControlKey(ch)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return 0;
      }
      break;
    }
    case WM_KILLFOCUS: {
      const std::string text = windowText(this);
      if (text.empty())
        SetWindowText(m_lastText.c_str());
      else
        m_lastText = text;
      break;
    }
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
