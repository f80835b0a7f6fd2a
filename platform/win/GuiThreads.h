// The user-interface state of threads, the foreground window and dialog tab
// order. A simulated outside program (a peer) keeps the state of its own
// user-interface thread here: its active, focus and caret windows, and
// whether another thread may read that state.
#pragma once

#include "platform/win/Window.h"

struct GUITHREADINFO {
  DWORD cbSize = sizeof(GUITHREADINFO);
  DWORD flags = 0;
  HWND hwndActive = nullptr;
  HWND hwndFocus = nullptr;
  HWND hwndCapture = nullptr;
  HWND hwndMenuOwner = nullptr;
  HWND hwndMoveSize = nullptr;
  HWND hwndCaret = nullptr;
  RECT rcCaret;
};

// The state of the thread (0: this process's own thread: its active and
// focus windows). FALSE with ERROR_INVALID_PARAMETER for a thread nobody
// keeps, or with the error the thread's keeper set (ov::refuseGuiThreadInfo).
BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

// The window in front; FALSE when the foreground is locked to another window.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// The next (or, with previous, the preceding) control with WS_TABSTOP after
// control among the dialog's visible, enabled direct children, wrapping
// around; nullptr when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

namespace ov {

struct GuiThreadState {
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND caret = nullptr;
  DWORD refusedWith = 0;  // non-zero: GetGUIThreadInfo fails with this error
};
// Sets or replaces the state a simulated thread answers with.
void setGuiThreadState(DWORD threadId, const GuiThreadState& state);
GuiThreadState* guiThreadState(DWORD threadId);
void forgetGuiThread(DWORD threadId);
// While set, SetForegroundWindow of any other window fails (another program
// keeps the foreground); nullptr lifts the lock.
void lockForeground(HWND hwnd);

}  // namespace ov
