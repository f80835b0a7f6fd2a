/*
 * Passes a batch of keyboard events, in order, to the sink registered for the foreground window's
 * thread, and stops at the first one refused. The sinks live in one map keyed by thread id. An
 * accepted event may switch the Caps Lock state kept with the other keys, and is then recorded in
 * the transcript.
 */
#include "platform/win/Input.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/base/Transcript.h"
#include "platform/win/Error.h"
#include "platform/win/GuiThreads.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"

namespace {

std::map<DWORD, ov::InputSink>& sinks() {
  static std::map<DWORD, ov::InputSink> map;
  return map;
}

std::string keyName(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
      return "Shift";
    case VK_CONTROL:
      return "Ctrl";
    case VK_MENU:
      return "Alt";
    case VK_CAPITAL:
      return "Caps Lock";
    default:
      break;
  }
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  // Eight bytes are enough: a WORD prints at most as 0xFFFF, six characters and the terminator.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", vk);
  return hex;
}

}  // namespace

UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HWND target = GetForegroundWindow();
  const DWORD thread = target ? GetWindowThreadProcessId(target, nullptr) : 0;
  UINT sent = 0;
  for (; sent < count; ++sent) {
    const KEYBDINPUT& key = inputs[sent].ki;
    if (inputs[sent].type != INPUT_KEYBOARD) continue;
    const auto sink = sinks().find(thread);
    // The sink is asked first, so a refused event neither switches Caps Lock nor is recorded. If
    // the second of three key events is refused, the result is 1. A thread without a sink refuses
    // nothing.
    if (sink != sinks().end() && !sink->second(key)) {
      SetLastError(ERROR_ACCESS_DENIED);
      break;
    }
    const bool up = key.dwFlags & KEYEVENTF_KEYUP;
    // Only the press switches the toggle; the release that follows leaves it.
    if (key.wVk == VK_CAPITAL && !up) ov::setCapsLock(!(GetKeyState(VK_CAPITAL) & 1));
    ov::transcript().record(ov::TranscriptKind::Call,
                            "SendInput " + keyName(key.wVk) + (up ? " up" : " down"));
  }
  return sent;
}

namespace ov {

void setCapsLock(bool on) { setCapsLockToggle(on); }

void setThreadInputSink(DWORD threadId, InputSink sink) { sinks()[threadId] = std::move(sink); }
void removeThreadInputSink(DWORD threadId) { sinks().erase(threadId); }

}  // namespace ov
