/*
 * Keeps a window system in process memory: window records, window classes, a message queue, focus,
 * timers and hooks, all in one shared WindowSystem. A handle is only a key; the functions look its
 * record up and do nothing or answer a null or zero value when it is gone. Changes are announced
 * through SendMessage, which picks the window's receiver, its class procedure or DefWindowProc.
 * Handlers run inside the call and may destroy windows, so code that goes on afterwards looks the
 * record up again. Posted messages wait in the queue until PeekMessage, GetMessage or PumpMessages
 * takes them out.
 */
#include "platform/win/Window.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Coordinates.h"
#include "platform/win/WindowSizing.h"

#include <unistd.h>

namespace {

// State of one window. SendMessage tries the receiver first, then proc, and falls back to
// DefWindowProc when both are null.
struct WindowRecord {
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  // Screen coordinates for a top-level window, the parent's client coordinates for a child. The
  // right and bottom edges lie outside the window.
  RECT rect;
  HWND parent = nullptr;
  int id = 0;
  // Kept in step with each child's parent field: creation and SetParent append here, DestroyWindow
  // and SetParent remove.
  std::vector<HWND> children;
  WindowReceiver* receiver = nullptr;
  WNDPROC proc = nullptr;
  // The same number GetCurrentThreadId answers, so a window belongs to the current thread until
  // setWindowThread moves it.
  DWORD thread = 1;
};

struct Hook {
  HHOOK handle;
  HOOKPROC proc;
  DWORD thread;
};

// No interval is kept: GetMessage delivers a timer whenever it finds nothing else to hand out.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
};

// The whole shared state. There is no locking, so callers must stay on one real thread; the "other
// threads" are callbacks run by GetMessage.
struct WindowSystem {
  // Records are held by pointer, so a WindowRecord* stays valid while other windows are added or
  // removed, and dies only when its own entry is erased.
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  std::map<std::string, WNDPROC> classes;  // upper-cased class name
  std::map<std::string, UINT> registered;  // upper-cased message name
  std::deque<MSG> queue;
  // Only ever grows, so a handle kept after its window is destroyed finds nothing rather than a
  // newer window.
  std::uintptr_t nextHandle = 0x10000;
  UINT nextRegistered = 0xC000;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND mainWindow = nullptr;
  std::vector<HWND> zOrder;  // top-level windows, the top one first
  std::vector<Hook> hooks;   // the newest first
  std::uintptr_t nextHook = 0x100;
  std::vector<Timer> timers;
  // Pairs of the id addOtherThread gave out and the step to run.
  std::vector<std::pair<int, std::function<void()>>> otherThreads;
  int nextOtherThread = 1;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
WindowSystem& windowSystem() {
  static WindowSystem instance;
  return instance;
}

// Null for a null, unknown or destroyed handle. Don't keep the result across a SendMessage,
// because a handler may destroy the window.
WindowRecord* findWindow(HWND hwnd) {
  auto& w = windowSystem().windows;
  const auto it = w.find(hwnd);
  return it == w.end() ? nullptr : it->second.get();
}

// Gives the record its handle and enters it in the parent's child list or, without a parent, at
// the top of the z-order. It sends no message; callers send WM_CREATE afterwards, when the handle
// can already be looked up.
HWND createRecord(std::unique_ptr<WindowRecord> rec) {
  auto& s = windowSystem();
  const HWND hwnd = reinterpret_cast<HWND>(s.nextHandle);
  // Handles run 0x10000, 0x10004, 0x10008 and so on; FindWindow and the broadcast in SendMessage
  // rely on this rising order.
  s.nextHandle += 4;
  if (rec->parent) {
    if (WindowRecord* p = findWindow(rec->parent)) p->children.push_back(hwnd);
  } else {
    s.zOrder.insert(s.zOrder.begin(), hwnd);
  }
  s.windows.emplace(hwnd, std::move(rec));
  return hwnd;
}

// The width of a window's edges on each side (see GetClientRect).
int edgeWidth(const WindowRecord& rec) {
  // Top-level windows have no edge here, so their client area is as large as their rectangle. For
  // a child the styles add up: a client edge with a border gives 2 + 1 = 3.
  if (!rec.parent) return 0;
  int edge = 0;
  if (rec.exStyle & WS_EX_CLIENTEDGE) edge += 2;
  if (rec.exStyle & WS_EX_STATICEDGE) edge += 1;
  if (rec.style & WS_BORDER) edge += 1;
  return edge;
}

// The screen position of a window's client area: its place in the parent's
// client area and its edge, summed up the parents.
POINT clientOrigin(HWND hwnd) {
  // Summed in 64 bits so that deep nesting can't overflow before the result is brought into range.
  // A child at left 10 with edge 2, in a top-level window at left 100, gives 12 + 100 = 112.
  long long x = 0, y = 0;
  for (const WindowRecord* rec = findWindow(hwnd); rec; rec = findWindow(rec->parent)) {
    const int edge = edgeWidth(*rec);
    x += static_cast<long long>(rec->rect.left) + edge;
    y += static_cast<long long>(rec->rect.top) + edge;
  }
  // Windows far out at the ends of the coordinate range end there.
  return POINT{ov::windowCoordinate(x), ov::windowCoordinate(y)};
}

}  // namespace

// Makes a window that needs no registered class: className is only stored, and messages go to
// receiver, or to DefWindowProc if that is null.
HWND CreateWindowFor(WindowReceiver* receiver, const char* className, const char* text, DWORD style,
                     const RECT& rect, HWND parent, int id) {
  auto rec = std::make_unique<WindowRecord>();
  rec->className = className ? className : "";
  rec->text = text ? text : "";
  rec->style = style;
  rec->rect = rect;
  // An unknown parent makes a top-level window instead of failing.
  rec->parent = findWindow(parent) ? parent : nullptr;
  rec->id = id;
  rec->receiver = receiver;
  const HWND hwnd = createRecord(std::move(rec));
  // Sent once the record is in the table, so the handler can already use hwnd. Its answer is not
  // looked at.
  SendMessage(hwnd, WM_CREATE, 0, 0);
  return hwnd;
}

// Answers 0 when the name or procedure is missing or the name is already taken in any letter case.
// Only the procedure is kept from wc.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  auto& classes = windowSystem().classes;
  const std::string key = ov::utf8Upper(wc->lpszClassName);
  if (classes.count(key)) return 0;
  constexpr std::size_t kAtoms = 0x10000 - 0xC000;
  // Keeps the atom within 16 bits: the first class gets 0xC001, and with 0x3FFE classes present
  // the next still gets 0xFFFF.
  if (classes.size() >= kAtoms - 1) return 0;
  classes[key] = wc->lpfnWndProc;
  return static_cast<ATOM>(0xC000 + classes.size());
}

// With a null wc it only tells whether the class exists. Otherwise it fills three fields and
// leaves the others as they were.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc) {
  if (!className) return FALSE;
  const auto it = windowSystem().classes.find(ov::utf8Upper(className));
  if (it == windowSystem().classes.end()) return FALSE;
  if (wc) {
    wc->lpfnWndProc = it->second;
    wc->hInstance = instance;
    // The caller's own pointer, valid only as long as the caller's string.
    wc->lpszClassName = className;
  }
  return TRUE;
}

// Unlike CreateWindowFor it needs a registered class and takes the procedure from there; an
// unknown class gives nullptr.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, int id, HINSTANCE, void*) {
  if (!className) return nullptr;
  const auto it = windowSystem().classes.find(ov::utf8Upper(className));
  if (it == windowSystem().classes.end()) return nullptr;
  auto rec = std::make_unique<WindowRecord>();
  rec->className = className;
  rec->text = windowName ? windowName : "";
  rec->style = style;
  rec->exStyle = exStyle;
  // The system's choice of place and size, where the caller leaves it.
  if (x == CW_USEDEFAULT) x = 0, y = 0;
  // A default width sets the height too, whatever the caller passed for it, just as a default x
  // also sets y.
  if (width == CW_USEDEFAULT) width = 640, height = 480;
  rec->rect = RECT{x, y, x + width, y + height};
  rec->parent = findWindow(parent) ? parent : nullptr;
  rec->id = id;
  // Copied into the record, so each message goes to the procedure without another class lookup.
  rec->proc = it->second;
  const HWND hwnd = createRecord(std::move(rec));
  SendMessage(hwnd, WM_CREATE, 0, 0);
  return hwnd;
}

// Destroys the children first, then sends WM_DESTROY while the record still exists, and only then
// clears every reference to the handle. FALSE means there was no such window to begin with.
BOOL DestroyWindow(HWND hwnd) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return FALSE;
  // A copy, because each child destroyed removes itself from this window's list during the loop.
  const std::vector<HWND> children = rec->children;
  for (HWND child : children) DestroyWindow(child);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  auto& s = windowSystem();
  rec = findWindow(hwnd);  // the handler may have destroyed it already
  if (!rec) return TRUE;
  if (WindowRecord* p = findWindow(rec->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  }
  // Messages still queued for the window are dropped, so none is delivered to a dead handle.
  s.queue.erase(
      std::remove_if(s.queue.begin(), s.queue.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
      s.queue.end());
  s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), hwnd), s.zOrder.end());
  s.timers.erase(
      std::remove_if(s.timers.begin(), s.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
      s.timers.end());
  // Cleared without WM_KILLFOCUS, since the window is already past its WM_DESTROY.
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  if (s.mainWindow == hwnd) s.mainWindow = nullptr;
  // Frees the record, so rec must not be used after this.
  s.windows.erase(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return findWindow(hwnd) ? TRUE : FALSE; }

WindowReceiver* GetWindowReceiver(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->receiver : nullptr;
}

void SetWindowReceiver(HWND hwnd, WindowReceiver* receiver) {
  if (WindowRecord* rec = findWindow(hwnd)) rec->receiver = receiver;
}

HWND GetParent(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->parent : nullptr;
}

// Answers the former parent, so nullptr can mean either an unknown window or one that had no
// parent.
HWND SetParent(HWND hwnd, HWND parent) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return nullptr;
  const HWND old = rec->parent;
  if (WindowRecord* p = findWindow(old)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  }
  rec->parent = findWindow(parent) ? parent : nullptr;
  // Appended last, which makes it the first child ChildWindowFromPointEx tests.
  if (WindowRecord* p = findWindow(rec->parent)) p->children.push_back(hwnd);
  return old;
}

int GetDlgCtrlID(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->id : 0;
}

// Looks at direct children only; with duplicate ids the one earliest in the list wins.
HWND GetDlgItem(HWND parent, int id) {
  const WindowRecord* rec = findWindow(parent);
  if (!rec) return nullptr;
  for (HWND child : rec->children)
    if (const WindowRecord* c = findWindow(child); c && c->id == id) return child;
  return nullptr;
}

// Walks the children in list order: a null after gives the first, and the last child or a window
// that is not a child of parent gives nullptr.
HWND GetNextChild(HWND parent, HWND after) {
  const WindowRecord* rec = findWindow(parent);
  if (!rec || rec->children.empty()) return nullptr;
  if (!after) return rec->children.front();
  const auto it = std::find(rec->children.begin(), rec->children.end(), after);
  if (it == rec->children.end() || it + 1 == rec->children.end()) return nullptr;
  return *(it + 1);
}

std::string GetClassNameOf(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->className : std::string();
}

DWORD GetWindowStyle(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->style : 0;
}

void SetWindowStyle(HWND hwnd, DWORD style) {
  if (WindowRecord* rec = findWindow(hwnd)) rec->style = style;
}

DWORD GetWindowExStyle(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec ? rec->exStyle : 0;
}

void SetWindowExStyle(HWND hwnd, DWORD exStyle) {
  if (WindowRecord* rec = findWindow(hwnd)) rec->exStyle = exStyle;
}

// Goes through WM_SETTEXT rather than writing the record, so a window that keeps its own text can
// handle it. A null text counts as empty.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!findWindow(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminated first, so the buffer holds an empty string even if the window is unknown or its
  // handler writes nothing.
  buffer[0] = '\0';
  if (!findWindow(hwnd)) return 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// Asks for the length, then reads into a buffer one byte longer for the terminator: "abc" gives 3,
// a buffer of 4 and 3 bytes read.
std::string GetWindowTextString(HWND hwnd) {
  const int len = GetWindowTextLength(hwnd);
  std::string out(static_cast<std::size_t>(len) + 1, '\0');
  const int got = GetWindowText(hwnd, out.data(), len + 1);
  // Cuts off the terminator and any bytes the handler did not fill; a negative answer becomes an
  // empty string.
  out.resize(static_cast<std::size_t>(std::max(got, 0)));
  return out;
}

int GetWindowTextLength(HWND hwnd) {
  if (!findWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Answers whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return FALSE;
  const bool wasDisabled = (rec->style & WS_DISABLED) != 0;
  if (enable)
    rec->style &= ~WS_DISABLED;
  else
    rec->style |= WS_DISABLED;
  // Nothing changed, so no message is sent. Enabling an already enabled window compares false with
  // false and ends here.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  // A disabled window cannot keep the keyboard focus: it loses it (with its
  // WM_KILLFOCUS) before it hears that it is disabled.
  if (!enable && windowSystem().focus == hwnd) SetFocus(nullptr);
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const WindowRecord* rec = findWindow(hwnd);
  return rec && !(rec->style & WS_DISABLED) ? TRUE : FALSE;
}

namespace {

// The visibility part of a position change: WM_SHOWWINDOW when it changes.
void setVisible(HWND hwnd, bool show) {
  WindowRecord* rec = findWindow(hwnd);
  // Leaving when the state already fits keeps WM_SHOWWINDOW to real changes.
  if (!rec || ((rec->style & WS_VISIBLE) != 0) == show) return;
  if (show)
    rec->style |= WS_VISIBLE;
  else
    rec->style &= ~WS_VISIBLE;
  SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
}

// Turns the rectangle's edges into position and size, as WINDOWPOS wants them: left 10 and right
// 110 become x 10 and cx 100.
WINDOWPOS windowPosOf(HWND hwnd, HWND insertAfter, const RECT& r, UINT flags) {
  WINDOWPOS pos;
  pos.hwnd = hwnd;
  pos.hwndInsertAfter = insertAfter;
  pos.x = r.left;
  pos.y = r.top;
  pos.cx = ov::coordinateMinus(r.right, r.left);
  pos.cy = ov::coordinateMinus(r.bottom, r.top);
  pos.flags = flags;
  return pos;
}

}  // namespace

// Every command but SW_HIDE simply shows the window. The order is WM_WINDOWPOSCHANGING, the style
// change with WM_SHOWWINDOW, then WM_WINDOWPOSCHANGED; the answer is the former visibility.
BOOL ShowWindow(HWND hwnd, int cmd) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return FALSE;
  const bool wasVisible = (rec->style & WS_VISIBLE) != 0;
  const bool show = cmd != SW_HIDE;
  if (wasVisible == show) return wasVisible ? TRUE : FALSE;
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  WINDOWPOS pos = windowPosOf(hwnd, nullptr, rec->rect, flags);
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  setVisible(hwnd, show);
  // Either message before this may have destroyed the window.
  if (!findWindow(hwnd)) return wasVisible ? TRUE : FALSE;
  // Built anew because a handler may have moved the window in the meantime.
  pos = windowPosOf(hwnd, nullptr, findWindow(hwnd)->rect, flags);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  // Visible only when it and every parent carry the visible style.
  for (const WindowRecord* rec = findWindow(hwnd); rec; rec = findWindow(rec->parent))
    if (!(rec->style & WS_VISIBLE)) return FALSE;
  // The loop also ends at once for an unknown handle, so the window's existence decides here.
  return findWindow(hwnd) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  const WindowRecord* rec = findWindow(hwnd);
  if (!rec || !rect) return FALSE;
  // Screen coordinates: a child's place is kept in its parent's client area.
  const POINT origin = rec->parent ? clientOrigin(rec->parent) : POINT{0, 0};
  *rect = RECT{ov::coordinatePlus(rec->rect.left, origin.x), ov::coordinatePlus(rec->rect.top, origin.y),
               ov::coordinatePlus(rec->rect.right, origin.x), ov::coordinatePlus(rec->rect.bottom, origin.y)};
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  const WindowRecord* rec = findWindow(hwnd);
  // The caller must set length before the call, as on the real platform; any other size is
  // refused.
  if (!rec || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  placement->flags = 0;
  // Windows are never minimised or maximised here: the restored state,
  // visible or not.
  placement->showCmd = SW_SHOWNORMAL;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = rec->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!findWindow(hwnd) || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // The placement holds edges while MoveWindow takes a size. The size limits and WM_SIZE of
  // MoveWindow therefore apply here too.
  MoveWindow(hwnd, r.left, r.top, ov::coordinateMinus(r.right, r.left), ov::coordinateMinus(r.bottom, r.top),
             TRUE);
  if (placement->showCmd != static_cast<UINT>(SW_HIDE))
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

// Always starts at 0,0. The edge is taken off both sides: a child from 10 to 110 with edge 2 gets
// 100 - 4 = 96, and never less than 0.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const WindowRecord* rec = findWindow(hwnd);
  if (!rec || !rect) return FALSE;
  const int edge = edgeWidth(*rec);
  const auto inner = [&](int from, int to) {
    return std::max(0, ov::windowCoordinate(static_cast<long long>(to) - from - 2 * edge));
  };
  *rect = RECT{0, 0, inner(rec->rect.left, rec->rect.right), inner(rec->rect.top, rec->rect.bottom)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!findWindow(hwnd) || !point) return FALSE;
  const POINT origin = clientOrigin(hwnd);
  point->x = ov::coordinatePlus(point->x, origin.x);
  point->y = ov::coordinatePlus(point->y, origin.y);
  return TRUE;
}

// The inverse of ClientToScreen: with the client origin at 112, screen x 120 becomes 8.
BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!findWindow(hwnd) || !point) return FALSE;
  const POINT origin = clientOrigin(hwnd);
  point->x = ov::coordinateMinus(point->x, origin.x);
  point->y = ov::coordinateMinus(point->y, origin.y);
  return TRUE;
}

namespace {

// A window with a sizing frame bounds its new size by the tracking sizes its
// WM_GETMINMAXINFO handler gives; the defaults bound nothing.
void applySizeLimits(HWND hwnd, int& width, int& height) {
  const WindowRecord* rec = findWindow(hwnd);
  // Without a sizing frame the size passes unchanged and no message is sent.
  if (!rec || !(rec->style & WS_THICKFRAME)) return;
  constexpr LONG kUnbounded = 32767;
  MINMAXINFO info{};
  info.ptMaxSize = POINT{kUnbounded, kUnbounded};
  info.ptMaxTrackSize = POINT{kUnbounded, kUnbounded};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The upper bound is raised to the minimum where it lies below, since std::clamp needs ordered
  // bounds. A minimum of 200 with a maximum of 100 gives exactly 200.
  width =
      std::clamp<int>(width, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  height =
      std::clamp<int>(height, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

}  // namespace

// Sets place and size in the coordinates the record uses, then sends WM_SIZE with the size after
// limiting.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return FALSE;
  // A negative size is none: the rectangle stays ordered.
  width = std::max(width, 0);
  height = std::max(height, 0);
  applySizeLimits(hwnd, width, height);
  // The WM_GETMINMAXINFO handler may have destroyed the window, so the old pointer can't be
  // trusted.
  rec = findWindow(hwnd);
  if (!rec) return FALSE;
  // A far position keeps its size as far as the coordinates reach.
  rec->rect = RECT{x, y, ov::coordinatePlus(x, width), ov::coordinatePlus(y, height)};
  SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  return TRUE;
}

// Answers the former focus window. The old window hears WM_KILLFOCUS while it still holds the
// focus, the new one WM_SETFOCUS when it already has it; each message names the other window.
HWND SetFocus(HWND hwnd) {
  auto& s = windowSystem();
  const HWND old = s.focus;
  // No messages when the focus stays where it is, which also covers clearing an empty focus.
  if (old == hwnd) return old;
  // An unknown window leaves the focus untouched.
  if (hwnd && !findWindow(hwnd)) return nullptr;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  s.focus = hwnd;
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return windowSystem().focus; }
HWND GetActiveWindow() { return windowSystem().active; }

// Only records the window and sends no activation message; an unknown handle clears the active
// window.
HWND SetActiveWindow(HWND hwnd) {
  const HWND old = windowSystem().active;
  windowSystem().active = findWindow(hwnd) ? hwnd : nullptr;
  return old;
}

// Created on the first call, and again if the earlier one has been destroyed.
HWND GetMainWindow() {
  auto& s = windowSystem();
  if (!findWindow(s.mainWindow))
    s.mainWindow = CreateWindowFor(nullptr, "HostMainWindow", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   RECT{0, 0, 1280, 1024}, nullptr, 0);
  return s.mainWindow;
}

// Default handling, and the only place where WM_SETTEXT and WM_GETTEXT reach the stored text. A
// receiver or procedure that does not pass these messages on must handle them itself.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return 0;
  switch (message) {
    case WM_SETTEXT:
      rec->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      const auto max = static_cast<std::size_t>(wParam);
      if (!buffer || max == 0) return 0;
      // One byte is kept for the terminator: a buffer of 4 takes "Hel" from "Hello" and the answer
      // is 3.
      const std::size_t n = std::min(rec->text.size(), max - 1);
      std::memcpy(buffer, rec->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(rec->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are reserved by the system and masked off. WM_CLOSE is
      // sent rather than destroying directly, so the window's own handler can decide.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

// Delivers at once and answers the handler's result, or 0 for an unknown window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Handles are collected first because a handler may create or destroy windows, which would
    // upset a walk over the table.
    std::vector<HWND> topLevel;
    for (const auto& [handle, rec] : windowSystem().windows)
      if (!rec->parent) topLevel.push_back(handle);
    // The hash table has no useful order; sorting makes the broadcast run from the oldest window
    // to the newest.
    std::sort(topLevel.begin(), topLevel.end());
    for (HWND target : topLevel)
      if (findWindow(target)) SendMessage(target, message, wParam, lParam);
    return 0;
  }
  const WindowRecord* rec = findWindow(hwnd);
  if (!rec) return 0;
  if (rec->receiver) return rec->receiver->receiveMessage(hwnd, message, wParam, lParam);
  if (rec->proc) return rec->proc(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Only queues the message. A null hwnd is allowed and makes a message for the thread, which
// DispatchMessage later ignores.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !findWindow(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  windowSystem().queue.push_back(m);
  return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

DWORD GetCurrentThreadId() { return 1; }

// Refused while any window still carries the class name, compared without regard to case.
BOOL UnregisterClass(const char* className, HINSTANCE) {
  if (!className) return FALSE;
  auto& s = windowSystem();
  const std::string key = ov::utf8Upper(className);
  if (!s.classes.count(key)) return FALSE;
  for (const auto& [handle, rec] : s.windows)
    if (ov::utf8Upper(rec->className) == key) return FALSE;
  s.classes.erase(key);
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  const WindowRecord* rec = findWindow(hwnd);
  if (!rec) return 0;
  if (processId) *processId = ov::processOfThread(rec->thread);
  return rec->thread;
}

// Answers the child under the point, parent itself where no child is hit, and nullptr outside the
// client area.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  const WindowRecord* rec = findWindow(parent);
  if (!rec) return nullptr;
  RECT client{};
  GetClientRect(parent, &client);
  if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
    return nullptr;
  // From the back, so where children overlap the one added last wins.
  for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
    if ((flags & CWP_SKIPINVISIBLE) && !IsWindowVisible(*it)) continue;
    if ((flags & CWP_SKIPDISABLED) && !IsWindowEnabled(*it)) continue;
    // A child's rectangle is kept in its parent's client coordinates.
    const WindowRecord* child = findWindow(*it);
    if (!child) continue;
    const RECT& r = child->rect;
    if (point.x >= r.left && point.y >= r.top && point.x < r.right && point.y < r.bottom) return *it;
  }
  return parent;
}

// Covers top-level windows only, since children are never entered in the z-order by creation.
HWND GetWindow(HWND hwnd, UINT relation) {
  const auto& z = windowSystem().zOrder;
  const auto it = std::find(z.begin(), z.end(), hwnd);
  if (it == z.end()) return nullptr;
  if (relation == GW_HWNDNEXT) return it + 1 == z.end() ? nullptr : *(it + 1);
  if (relation == GW_HWNDPREV) return it == z.begin() ? nullptr : *(it - 1);
  return nullptr;
}

// Applies z-order, size and place, then visibility, each unless flags leave it out.
// WM_WINDOWPOSCHANGING goes out before the rectangle is stored, WM_WINDOWPOSCHANGED after
// everything.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* rec = findWindow(hwnd);
  if (!rec) return FALSE;
  auto& z = windowSystem().zOrder;
  // Inserting a window after itself is skipped: once it was taken out of the list, its anchor
  // would be gone.
  if (!(flags & SWP_NOZORDER) && !rec->parent && insertAfter != hwnd) {
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
    const auto after = std::find(z.begin(), z.end(), insertAfter);
    // An anchor not in the list, null included, puts the window on top. With A, B, C in the list,
    // placing C after A gives A, C, B.
    z.insert(after == z.end() ? z.begin() : after + 1, hwnd);
  }
  if (!(flags & SWP_NOSIZE)) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    applySizeLimits(hwnd, width, height);
    rec = findWindow(hwnd);
    if (!rec) return FALSE;
  }
  RECT r = rec->rect;
  // Moving keeps the old size: a window from 10 to 110 moved to 50 ends at 150. The new size, if
  // any, is set afterwards from the new left and top.
  if (!(flags & SWP_NOMOVE))
    r = RECT{x, y, ov::coordinatePlus(x, static_cast<long long>(r.right) - r.left),
             ov::coordinatePlus(y, static_cast<long long>(r.bottom) - r.top)};
  if (!(flags & SWP_NOSIZE))
    r.right = ov::coordinatePlus(r.left, width), r.bottom = ov::coordinatePlus(r.top, height);
  // A show or hide that changes nothing is left out of the flags.
  const bool visible = (rec->style & WS_VISIBLE) != 0;
  if (visible) flags &= ~SWP_SHOWWINDOW;
  if (!visible) flags &= ~SWP_HIDEWINDOW;
  WINDOWPOS pos = windowPosOf(hwnd, insertAfter, r, flags);
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(rec = findWindow(hwnd))) return FALSE;
  rec->rect = r;
  if (flags & SWP_SHOWWINDOW) setVisible(hwnd, true);
  if (flags & SWP_HIDEWINDOW) setVisible(hwnd, false);
  if (!findWindow(hwnd)) return TRUE;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT, void*) {
  if (!findWindow(hwnd) || id == 0) return 0;
  // Setting the same timer again replaces it, so a window and id pair is listed once; the new
  // entry goes to the end.
  KillTimer(hwnd, id);
  windowSystem().timers.push_back({hwnd, id});
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = windowSystem().timers;
  const auto before = t.size();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; }),
          t.end());
  return t.size() != before;
}

// Takes WH_GETMESSAGE hooks only, and only for a thread that owns at least one window at the time.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook != WH_GETMESSAGE || !proc) return nullptr;
  auto& s = windowSystem();
  const bool threadHasWindows = std::any_of(s.windows.begin(), s.windows.end(),
                                            [&](const auto& w) { return w.second->thread == threadId; });
  if (!threadHasWindows) return nullptr;
  const HHOOK handle = reinterpret_cast<HHOOK>(s.nextHook++);
  // Put in front, so the newest hook runs first.
  s.hooks.insert(s.hooks.begin(), Hook{handle, proc, threadId});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& h = windowSystem().hooks;
  const auto before = h.size();
  h.erase(std::remove_if(h.begin(), h.end(), [hook](const Hook& x) { return x.handle == hook; }), h.end());
  return h.size() != before;
}

// Nothing to pass on: runGetMessageHooks calls every hook of the thread itself.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

namespace {

// True for filter itself and for windows at any depth below it. A null candidate never matches, so
// thread messages fail a window filter.
bool isWindowOrChild(HWND candidate, HWND filter) {
  for (HWND h = candidate; h; h = GetParent(h))
    if (h == filter) return true;
  return false;
}

// The hooks of the thread whose window takes the message, the newest first;
// each sees the message as the one before it left it.
void runGetMessageHooks(MSG& m) {
  const WindowRecord* rec = findWindow(m.hwnd);
  const DWORD thread = rec ? rec->thread : GetCurrentThreadId();
  // A copy, so a hook may install or remove hooks while the list is being run.
  const auto hooks = windowSystem().hooks;
  for (const Hook& h : hooks)
    if (h.thread == thread) h.proc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&m));
}

bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && !isWindowOrChild(m.hwnd, hwnd)) return false;
  // Both bounds zero means no message filter; otherwise both ends are included.
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

}  // namespace

// Takes the oldest message that matches and never waits. Hooks run only when the message is
// removed, not when it is merely looked at.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  auto& q = windowSystem().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!matches(*it, hwnd, filterMin, filterMax)) continue;
    MSG m = *it;
    if (removeFlags & PM_REMOVE) {
      // Removed before the hooks run, since a hook may post messages, which would invalidate the
      // iterator. The copy in m is what they see and may change.
      q.erase(it);
      runGetMessageHooks(m);
    }
    if (msg) *msg = m;
    return TRUE;
  }
  return FALSE;
}

// Tries the queue, then the other threads' steps and the queue again, then the timers. It does not
// block: with nothing found it clears msg and answers FALSE, as it also does for WM_QUIT, which is
// left in msg.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG m;
  bool found = PeekMessage(&m, hwnd, filterMin, filterMax, PM_REMOVE);
  if (!found) {
    // A copy, because a step may add or remove other threads while it runs.
    const auto others = windowSystem().otherThreads;
    for (const auto& [id, step] : others) step();
    found = PeekMessage(&m, hwnd, filterMin, filterMax, PM_REMOVE);
  }
  if (!found) {
    // The first timer that fits is delivered and stays in the list, so it can come again on the
    // next call. Timer messages never enter the queue and pass no hooks.
    for (const Timer& t : windowSystem().timers) {
      if (hwnd && !isWindowOrChild(t.hwnd, hwnd)) continue;
      if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) continue;
      m = MSG{};
      m.hwnd = t.hwnd;
      m.message = WM_TIMER;
      m.wParam = t.id;
      found = true;
      break;
    }
  }
  if (!found) {
    if (msg) *msg = MSG{};
    return FALSE;
  }
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Dispatches until the queue is empty or WM_QUIT is next, and answers how many messages it
// handled. Messages that handlers post meanwhile are handled too.
int PumpMessages() {
  int n = 0;
  MSG m;
  // Looks without removing, so a WM_QUIT stays queued for the outer message loop.
  while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT) {
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

std::size_t QueuedMessageCount() { return windowSystem().queue.size(); }

// The same name, in any letter case, gives the same number each time; new names count up from
// 0xC000. Null or empty gives 0.
UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  auto& s = windowSystem();
  const std::string key = ov::utf8Upper(name);
  const auto it = s.registered.find(key);
  if (it != s.registered.end()) return it->second;
  const UINT id = s.nextRegistered++;
  s.registered.emplace(key, id);
  return id;
}

// Searches top-level windows. A null argument matches anything; the class is compared without
// case, the title exactly.
HWND FindWindow(const char* className, const char* windowName) {
  // Handles grow with creation, so the smallest match is the oldest window.
  HWND found = nullptr;
  for (const auto& [hwnd, rec] : windowSystem().windows) {
    if (rec->parent) continue;
    if (className && !ov::utf8EqualNoCase(rec->className, className)) continue;
    if (windowName && rec->text != windowName) continue;
    if (!found || hwnd < found) found = hwnd;
  }
  return found;
}

namespace ov {

// Resets the windows and all that refers to them. Registered classes, message numbers and other
// threads stay.
void destroyAllWindows() {
  auto& s = windowSystem();
  // Collected first, since DestroyWindow erases from the table being walked. A handle that another
  // window's handler has already destroyed does no harm.
  std::vector<HWND> top;
  for (const auto& [hwnd, rec] : s.windows)
    if (!rec->parent) top.push_back(hwnd);
  for (HWND h : top) DestroyWindow(h);
  s.queue.clear();
  s.focus = s.active = s.mainWindow = nullptr;
  s.hooks.clear();
  s.timers.clear();
}

namespace {
// Holds only the threads given a process by setThreadProcess; the others count as part of this
// process.
std::map<DWORD, DWORD>& threadProcesses() {
  static std::map<DWORD, DWORD> map;
  return map;
}
}  // namespace

// A process id of 0 removes the entry, which returns the thread to the current process.
void setThreadProcess(DWORD threadId, DWORD processId) {
  if (processId == 0)
    threadProcesses().erase(threadId);
  else
    threadProcesses()[threadId] = processId;
}

DWORD processOfThread(DWORD threadId) {
  const auto it = threadProcesses().find(threadId);
  return it == threadProcesses().end() ? static_cast<DWORD>(::getpid()) : it->second;
}

void setWindowThread(HWND hwnd, DWORD threadId) {
  if (WindowRecord* rec = findWindow(hwnd)) rec->thread = threadId;
}

// The step runs when GetMessage finds the queue without a match. The returned id is what
// removeOtherThread takes.
int addOtherThread(std::function<void()> step) {
  auto& s = windowSystem();
  s.otherThreads.emplace_back(s.nextOtherThread, std::move(step));
  return s.nextOtherThread++;
}

void removeOtherThread(int id) {
  auto& t = windowSystem().otherThreads;
  t.erase(std::remove_if(t.begin(), t.end(), [id](const auto& x) { return x.first == id; }), t.end());
}

}  // namespace ov
