#include "platform/mfc/UserInput.h"

#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

namespace {

// Offers the message to the objects of its window and of its parents.
bool preTranslate(MSG& msg) {
  for (HWND h = msg.hwnd; h; h = GetParent(h)) {
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (wnd && wnd->PreTranslateMessage(&msg)) return true;
    if (!IsWindow(msg.hwnd)) return true;
  }
  return false;
}

bool deliver(HWND target, UINT message, WPARAM wParam) {
  MSG msg;
  msg.hwnd = target;
  msg.message = message;
  msg.wParam = wParam;
  if (preTranslate(msg)) return true;
  SendMessage(target, message, wParam, 0);
  return false;
}

// The character a key types, or 0.
char32_t characterOf(UINT key) {
  switch (key) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    case VK_SPACE:
      return ' ';
    default:
      return 0;
  }
}

}  // namespace

namespace ov::mfc {

bool pressKey(UINT virtualKey, bool ctrl, bool shift, HWND target) {
  if (!target) target = GetFocus();
  if (!target) return false;
  ov::setKeysHeld(ctrl, shift);
  bool taken = deliver(target, WM_KEYDOWN, virtualKey);
  if (!taken && IsWindow(target)) {
    char32_t c = characterOf(virtualKey);
    if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z') c = virtualKey - 'A' + 1;
    if (c) deliver(target, WM_CHAR, c);
  }
  if (IsWindow(target)) {
    MSG up;
    up.hwnd = target;
    up.message = WM_KEYUP;
    up.wParam = virtualKey;
    if (!preTranslate(up) && IsWindow(target)) SendMessage(target, WM_KEYUP, virtualKey, 0);
  }
  ov::setKeysHeld(false, false);
  PumpMessages();
  return taken;
}

void typeText(const std::string& text, HWND target) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const HWND to = target ? target : GetFocus();
    const char32_t c = decodeUtf8(text, pos);
    if (!to) return;
    deliver(to, WM_CHAR, c);
  }
  PumpMessages();
}

}  // namespace ov::mfc
