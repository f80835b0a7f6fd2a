// Window handles, window messages and the message queue. A window here is a
// record behind a handle (class name, text, id, parent, style, rectangle,
// enabled and visible state) plus a receiver of its messages: either an
// object (the class library's CWnd derives from WindowReceiver) or a plain
// window procedure. Nothing is drawn and nothing runs in another thread: a
// posted message waits in the one queue until the program pumps it.
#pragma once

#include <functional>
#include <string>

#include "platform/win/WinTypes.h"

// ---- messages ---------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;
// WM_SYSCOMMAND: the close box.
constexpr WPARAM SC_CLOSE = 0xF060;
// Mouse messages' wParam: the left button is held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr UINT WM_APP = 0x8000;

// ---- window styles ------------------------------------------------------------
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// An object that receives the messages of its window.
class WindowReceiver {
 public:
  virtual ~WindowReceiver() = default;
  virtual LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Creates a window whose messages go to receiver (not owned). The receiver
// gets WM_CREATE before the handle is returned.
HWND CreateWindowFor(WindowReceiver* receiver, const char* className, const char* text, DWORD style,
                     const RECT& rect, HWND parent, int id);

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Registers a window class with its procedure (only the fields used here).
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  const char* lpszClassName = nullptr;
};
// 0 when the class exists or the atom table (0xC000 to 0xFFFF) is full.
ATOM RegisterClass(const WNDCLASS* wc);
// FALSE when no class of that name is registered.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);

// Creates a window of a class registered with RegisterClass.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, int id, HINSTANCE instance, void* param);

// Destroys the window and its children (children first); WM_DESTROY is
// sent to each, and their queued messages are dropped.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// The receiver behind a window made by CreateWindowFor, or nullptr.
WindowReceiver* GetWindowReceiver(HWND hwnd);
// Redirects a window's messages (the class library attaches objects to handles).
void SetWindowReceiver(HWND hwnd, WindowReceiver* receiver);

HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
// Direct children in creation order; returns the first child after `after`
// (nullptr: the first one), or nullptr at the end.
HWND GetNextChild(HWND parent, HWND after);
// The direct child whose window rectangle holds the point (client
// coordinates of parent), the last created on top; the parent itself when
// the point is inside it but on no child, nullptr when outside it.
constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
std::string GetClassNameOf(HWND hwnd);
DWORD GetWindowStyle(HWND hwnd);
void SetWindowStyle(HWND hwnd, DWORD style);
DWORD GetWindowExStyle(HWND hwnd);
void SetWindowExStyle(HWND hwnd, DWORD exStyle);

// Text is kept in the window record; WM_SETTEXT/WM_GETTEXT reach the receiver
// first, which may handle them itself.
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int maxCount);
std::string GetWindowTextString(HWND hwnd);
int GetWindowTextLength(HWND hwnd);

BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE when it was disabled
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);  // returns TRUE when it was visible
BOOL IsWindowVisible(HWND hwnd);
// The window's rectangle in screen coordinates, a child's as well.
BOOL GetWindowRect(HWND hwnd, RECT* rect);

// The placement of a window in its parent's (for a top-level window the
// screen's) coordinates: 44 bytes, as the record is stored.
struct WINDOWPLACEMENT {
  UINT length = 44;
  UINT flags = 0;
  UINT showCmd = SW_SHOWNORMAL;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Moves the window to the normal position and shows it as showCmd says.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
// The client area of a child window lies inside its edges: 2 pixels per
// side for WS_EX_CLIENTEDGE, 1 for WS_EX_STATICEDGE and 1 for WS_BORDER.
// (A top-level window's rectangle is its client area: the frames of
// captions and dialogs are not modelled.)
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Between a window's client coordinates and the screen's.
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
HWND SetFocus(HWND hwnd);  // sends WM_KILLFOCUS to the old, WM_SETFOCUS to the new
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

// The host's main window (created on first use), the owner of boxes and dialogs.
HWND GetMainWindow();

// The window handle that sends a message to every top-level window.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xFFFF));

// With HWND_BROADCAST the message goes to every top-level window, oldest
// first, and the answer is 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A message for the thread (hwnd nullptr in the MSG).
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
DWORD GetCurrentThreadId();

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// Looks at the queue. hwnd nullptr takes any message; a filter range of 0,0
// takes every message.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Takes the next message. With nothing to take it waits: the programs that
// stand for other threads (ov::addOtherThread) get their turn, then a due
// timer of a window the filter takes sends WM_TIMER. Returns 0 for WM_QUIT
// and when there is still nothing: waiting longer would wait forever.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Dispatches every queued message (not WM_QUIT); returns how many.
int PumpMessages();
std::size_t QueuedMessageCount();

// Registered messages: one number per name (case-insensitive), from 0xC000.
UINT RegisterWindowMessage(const char* name);

// Finds a top-level window by class name and/or text (nullptr matches any).
HWND FindWindow(const char* className, const char* windowName);

// Removes a class registered with RegisterClass; FALSE while a window of it
// exists or when it is not registered.
BOOL UnregisterClass(const char* className, HINSTANCE instance);

// The thread that created the window (0 for no window) and its process
// (this process's, unless the thread stands for another program's).
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Top-level windows lie in a Z order, the newest on top.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

HWND GetWindow(HWND hwnd, UINT relation);
inline HWND const HWND_TOP = nullptr;
// lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED: the window's new
// place and the SWP_ flags of the change (SWP_SHOWWINDOW when it was shown).
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};
// Places a top-level window directly below insertAfter (HWND_TOP: on top)
// unless SWP_NOZORDER, and moves and sizes it unless SWP_NOMOVE/SWP_NOSIZE;
// SWP_SHOWWINDOW and SWP_HIDEWINDOW show or hide it. The window gets
// WM_WINDOWPOSCHANGING before and WM_WINDOWPOSCHANGED after the change;
// ShowWindow sends the same pair when the visibility changes.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// A timer sends WM_TIMER (wParam its id) to the window when GetMessage waits.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void* timerProc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Hooks on the messages a thread takes from its queue.
constexpr int WH_GETMESSAGE = 3;
constexpr int HC_ACTION = 0;
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
// Installs the procedure for the messages that windows of the thread take
// with GetMessage or PeekMessage(PM_REMOVE): it gets HC_ACTION, PM_REMOVE
// and the MSG, which it may change before the taker sees it. Null for
// another kind of hook, no procedure, or a thread without windows.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace ov {
// Destroys every window (between tests).
void destroyAllWindows();
// An outside program that stands for another thread: its windows carry that
// thread's id, and its step runs whenever GetMessage would wait, where it
// takes its own windows' messages and does what its user does.
void setWindowThread(HWND hwnd, DWORD threadId);
// The process a simulated thread belongs to (0 forgets it); threads not
// named belong to this process.
void setThreadProcess(DWORD threadId, DWORD processId);
DWORD processOfThread(DWORD threadId);
int addOtherThread(std::function<void()> step);
void removeOtherThread(int id);
}  // namespace ov
