// Synthetic keyboard input. SendInput records each event in the transcript
// and delivers it to the thread of the foreground window; a simulated
// program (a peer) takes the events of its thread through its input sink.
// Caps Lock is a toggle that a Caps Lock key press switches.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/WinTypes.h"

constexpr DWORD INPUT_MOUSE = 0;
constexpr DWORD INPUT_KEYBOARD = 1;
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_SCANCODE = 0x0008;

struct KEYBDINPUT {
  WORD wVk = 0;
  WORD wScan = 0;
  DWORD dwFlags = 0;
  DWORD time = 0;
  std::uintptr_t dwExtraInfo = 0;
};

struct INPUT {
  DWORD type = INPUT_KEYBOARD;
  KEYBDINPUT ki;
};
using LPINPUT = INPUT*;

// The number of events put into the input stream; fewer than count (last
// error ERROR_ACCESS_DENIED) when the receiving thread refuses input.
UINT SendInput(UINT count, LPINPUT inputs, int size);

namespace ov {

// What a simulated thread does with a keyboard event; false refuses it.
using InputSink = std::function<bool(const KEYBDINPUT&)>;
void setThreadInputSink(DWORD threadId, InputSink sink);
void removeThreadInputSink(DWORD threadId);
// Caps Lock's toggle (GetKeyState(VK_CAPITAL) & 1).
void setCapsLock(bool on);

}  // namespace ov
