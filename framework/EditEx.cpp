#include "framework/EditEx.h"

#include "platform/win/Keyboard.h"

BOOL CEditEx::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const bool enter = msg->wParam == VK_RETURN && (enterAlways_ || !(GetStyle() & ES_WANTRETURN));
    if (enter || msg->wParam == VK_ESCAPE) {
      EditKeyNotify notify;
      notify.header.hwndFrom = m_hWnd;
      notify.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
      notify.header.code = kEditKeyNotification;
      notify.virtualKey = static_cast<WORD>(msg->wParam);
      if (CWnd* target = GetOwner())
        target->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&notify));
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(msg);
}
