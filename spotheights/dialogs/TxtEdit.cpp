/*
 * Keeps a committed name beside the text in the window and catches Enter and Escape before the
 * usual key handling sees them.
 */
#include "spotheights/dialogs/TxtEdit.h"

#include "spotheights/dialogs/ValueMessages.h"

void CTxtEdit::setText(const std::string& text) {
  m_committed = text;
  SetWindowText(text.c_str());
}

void CTxtEdit::restoreText() { SetWindowText(m_committed.c_str()); }

BOOL CTxtEdit::PreTranslateMessage(MSG* msg) {
  switch (valueFieldKey(msg)) {
    case VK_RETURN:
      // m_committed stays unchanged here; a receiver that accepts the text calls setText.
      sendValueMessage(*this, WM_VALUE_COMMITTED);
      return TRUE;
    case VK_ESCAPE:
      restoreText();
      sendValueMessage(*this, WM_VALUE_CANCELLED);
      return TRUE;
    default:
      return CEdit::PreTranslateMessage(msg);
  }
}
