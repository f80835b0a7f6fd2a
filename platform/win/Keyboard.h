// Virtual-key codes and the state of keys. No keyboard exists here: the
// key state is what a simulated key press (ov::setKeysHeld) sets for its
// duration; only Ctrl and Shift are tracked.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;

// Mouse messages' wParam: Shift or Ctrl was held (MK_LBUTTON is with the
// window messages).
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// The high bit is set while the key is held; for a toggle key (Caps Lock)
// the low bit tells whether it is on.
SHORT GetKeyState(int virtualKey);

namespace ov {

// The key's name as an English keyboard layout gives it (GetKeyNameText):
// "Ctrl", "Shift", "Alt", "F", "3", "F5", "Page Up" (an extended key) or
// "Num 9" (the same key on the number pad), "Space", ";" ...; empty for a
// key the layout has no name for.
std::string keyName(UINT virtualKey, bool extended);

// Which modifier keys GetKeyState reports as held.
void setKeysHeld(bool ctrl, bool shift);
// Caps Lock's toggle.
void setCapsLockToggle(bool on);
}  // namespace ov
