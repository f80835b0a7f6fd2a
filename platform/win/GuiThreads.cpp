#include "platform/win/GuiThreads.h"

#include <map>

#include "platform/base/Transcript.h"
#include "platform/win/Error.h"

namespace {

struct State {
  std::map<DWORD, ov::GuiThreadState> threads;
  HWND foreground = nullptr;
  HWND lock = nullptr;
};

State& guiThreads() {
  static State s;
  return s;
}

bool isTabStop(HWND hwnd) {
  return (GetWindowStyle(hwnd) & WS_TABSTOP) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

}  // namespace

BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
  if (!info || info->cbSize != sizeof(GUITHREADINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (threadId == 0 || threadId == GetCurrentThreadId()) {
    *info = GUITHREADINFO{};
    info->hwndActive = GetActiveWindow();
    info->hwndFocus = GetFocus();
    return TRUE;
  }
  const ov::GuiThreadState* t = ov::guiThreadState(threadId);
  if (!t || t->refusedWith) {
    SetLastError(t ? t->refusedWith : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *info = GUITHREADINFO{};
  info->hwndActive = IsWindow(t->active) ? t->active : nullptr;
  info->hwndFocus = IsWindow(t->focus) ? t->focus : nullptr;
  info->hwndCaret = IsWindow(t->caret) ? t->caret : nullptr;
  return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd) {
  State& s = guiThreads();
  if (!IsWindow(hwnd)) return FALSE;
  if (s.lock && IsWindow(s.lock) && s.lock != hwnd) {
    ov::transcript().record(
        ov::TranscriptKind::Call,
        "SetForegroundWindow refused: \"" + GetWindowTextString(s.lock) + "\" keeps the foreground");
    return FALSE;
  }
  s.foreground = hwnd;
  return TRUE;
}

HWND GetForegroundWindow() {
  State& s = guiThreads();
  if (s.lock && IsWindow(s.lock)) return s.lock;
  if (s.foreground && IsWindow(s.foreground)) return s.foreground;
  return GetActiveWindow();
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> stops;
  for (HWND c = GetNextChild(dialog, nullptr); c; c = GetNextChild(dialog, c))
    if (isTabStop(c) || c == control) stops.push_back(c);
  if (stops.empty()) return nullptr;
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == control) at = i;
  for (std::size_t step = 1; step <= stops.size(); ++step) {
    const std::size_t base = at == stops.size() ? (previous ? 0 : stops.size() - 1) : at;
    const std::size_t i =
        previous ? (base + stops.size() - step) % stops.size() : (base + step) % stops.size();
    if (stops[i] != control && isTabStop(stops[i])) return stops[i];
  }
  return nullptr;
}

namespace ov {

void setGuiThreadState(DWORD threadId, const GuiThreadState& st) { guiThreads().threads[threadId] = st; }

GuiThreadState* guiThreadState(DWORD threadId) {
  const auto it = guiThreads().threads.find(threadId);
  return it == guiThreads().threads.end() ? nullptr : &it->second;
}

void forgetGuiThread(DWORD threadId) { guiThreads().threads.erase(threadId); }

void lockForeground(HWND hwnd) { guiThreads().lock = hwnd; }

}  // namespace ov
