/*
 * Picks Enter and Escape out of key-down messages, reports a field's entry to its parent, and
 * shows the box for a refused name.
 */
#include "spotheights/dialogs/ValueMessages.h"

#include <string>

#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "spotheights/model/Texts.h"

UINT valueFieldKey(const MSG* msg) {
  // The high bit of GetKeyState is set while Ctrl is held.
  if (msg->message != WM_KEYDOWN || (GetKeyState(VK_CONTROL) & 0x8000) != 0) return 0;
  if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) return static_cast<UINT>(msg->wParam);
  return 0;
}

void sendValueMessage(const CWnd& field, UINT message) {
  if (CWnd* parent = field.GetParent())
    parent->SendMessage(message, static_cast<WPARAM>(field.GetDlgCtrlID()), 0);
}

void showNameRefusal(HWND owner, int refusal) {
  std::string message;
  ::MessageBox(owner, errText(message, refusal).c_str(), "OV\xC2\xB7HORTAVO", MB_OK);
}
