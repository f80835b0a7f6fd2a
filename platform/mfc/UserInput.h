// Keyboard input as the message loop delivers it, for tests of controls
// that handle keys themselves: a key message first goes through
// PreTranslateMessage of the focused window's objects and their parents
// (where a dialog handles Enter, Escape and Tab), and only when none takes
// it is it dispatched, followed by the character it translates to.
#pragma once

#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/Keyboard.h"

namespace ov::mfc {

// Presses and releases a key on the focused window (or target), with Ctrl
// and/or Shift held when asked. Returns true when a PreTranslateMessage took it.
bool pressKey(UINT virtualKey, bool ctrl = false, bool shift = false, HWND target = nullptr);
// A key as a script names it: the key's own character (a letter) follows
// its WM_KEYDOWN unless a PreTranslateMessage took the key.
bool pressKey(const ov::KeyStroke& key, HWND target = nullptr);
// Types text character by character (WM_CHAR) into the focused window (or
// target), each character through PreTranslateMessage first.
void typeText(const std::string& text, HWND target = nullptr);
// A left-button press at a client point of target: the mouse moves there,
// the button goes down and up, each message through PreTranslateMessage.
void clickMouse(HWND target, POINT client);

}  // namespace ov::mfc
