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

bool deliver(HWND target, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  MSG msg;
  msg.hwnd = target;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  if (preTranslate(msg)) return true;
  SendMessage(target, message, wParam, lParam);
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
  ov::KeyStroke key;
  key.virtualKey = virtualKey;
  key.ctrl = ctrl;
  key.shift = shift;
  key.character = characterOf(virtualKey);
  if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z') key.character = virtualKey - 'A' + 1;
  return pressKey(key, target);
}

bool pressKey(const ov::KeyStroke& key, HWND target) {
  if (!target) target = GetFocus();
  if (!target) return false;
  ov::setKeysHeld(key.ctrl, key.shift);
  bool taken = deliver(target, WM_KEYDOWN, key.virtualKey);
  if (!taken && IsWindow(target) && key.character) deliver(target, WM_CHAR, key.character);
  if (IsWindow(target)) deliver(target, WM_KEYUP, key.virtualKey);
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

void clickMouse(HWND target, POINT client) {
  const LPARAM at = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  deliver(target, WM_MOUSEMOVE, 0, at);
  if (IsWindow(target)) deliver(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(target)) deliver(target, WM_LBUTTONUP, 0, at);
  PumpMessages();
}

}  // namespace ov::mfc
