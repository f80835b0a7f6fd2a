#include "platform/mfc/NativeControl.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

struct ControlClass {
  NativeFactory native;
  WrapperFactory wrapper;
};

std::map<std::string, ControlClass>& classes() {
  static std::map<std::string, ControlClass> table;  // upper-cased class name
  return table;
}

std::unordered_map<HWND, std::unique_ptr<NativeControl>>& natives() {
  static std::unordered_map<HWND, std::unique_ptr<NativeControl>> map;
  return map;
}

std::unordered_map<HWND, WindowExtras>& extras() {
  static std::unordered_map<HWND, WindowExtras> map;
  return map;
}

// Windows are never reused, so entries of dead windows can go at any time.
template <typename Map>
void dropDeadWindows(Map& map) {
  for (auto it = map.begin(); it != map.end();) {
    if (IsWindow(it->first))
      ++it;
    else
      it = map.erase(it);
  }
}

}  // namespace

LRESULT NativeControl::receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd_) hwnd_ = hwnd;
  return handle(message, wParam, lParam);
}

LRESULT NativeControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return defaultWindowProc(hwnd_, message, wParam, lParam);
}

bool NativeControl::userAction(const DialogAction& action, std::string& error) {
  error = "the control " + GetClassNameOf(hwnd_) + " does not take the action " + action.describe();
  return false;
}

void NativeControl::notifyParent(WORD code) const {
  const HWND parent = GetParent(hwnd_);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId()), code),
              reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT NativeControl::notifyParent(NMHDR& header) const {
  header.hwndFrom = hwnd_;
  header.idFrom = static_cast<UINT_PTR>(controlId());
  const HWND parent = GetParent(hwnd_);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(controlId()), reinterpret_cast<LPARAM>(&header));
}

void NativeControl::focusByUser() const {
  if (!takesFocus() || GetFocus() == hwnd_) return;
  SetFocus(hwnd_);
  PumpMessages();
}

void NativeControl::requestContextMenu(POINT client) const {
  const POINT origin = screenOrigin(hwnd_);
  const POINT at{client.x + origin.x, client.y + origin.y};
  SendMessage(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_),
              MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

std::string NativeControl::creationText() const {
  const auto length = static_cast<std::size_t>(::DefWindowProc(hwnd_, WM_GETTEXTLENGTH, 0, 0));
  std::string text(length + 1, '\0');
  ::DefWindowProc(hwnd_, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

LRESULT defaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      extrasOf(hwnd).font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(extrasOf(hwnd).font);
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? extrasOf(hwnd).bigIcon : extrasOf(hwnd).smallIcon;
      const HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? extrasOf(hwnd).bigIcon
                                                          : extrasOf(hwnd).smallIcon);
    case WM_PAINT:
      takeUpdateArea(hwnd, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_CONTEXTMENU:
      // A child window hands the request for a context menu on to its parent.
      if ((GetWindowStyle(hwnd) & WS_CHILD) && GetParent(hwnd))
        return SendMessage(GetParent(hwnd), WM_CONTEXTMENU, wParam, lParam);
      return 0;
    default:
      return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void registerControlClass(const std::string& className, NativeFactory native, WrapperFactory wrapper) {
  classes()[utf8Upper(className)] = ControlClass{std::move(native), std::move(wrapper)};
}

std::unique_ptr<NativeControl> newNativeControl(const std::string& className) {
  registerBuiltInControls();
  const auto it = classes().find(utf8Upper(className));
  if (it == classes().end() || !it->second.native) return nullptr;
  return it->second.native();
}

std::unique_ptr<CWnd> newWrapperFor(HWND hwnd) {
  registerBuiltInControls();
  const auto it = classes().find(utf8Upper(GetClassNameOf(hwnd)));
  if (it != classes().end() && it->second.wrapper) return it->second.wrapper();
  return std::make_unique<CWnd>();
}

void adoptNativeControl(HWND hwnd, std::unique_ptr<NativeControl> control) {
  if (!control) return;
  dropDeadWindows(natives());
  natives()[hwnd] = std::move(control);
}

NativeControl* nativeControl(HWND hwnd) {
  const auto it = natives().find(hwnd);
  return it != natives().end() && IsWindow(hwnd) ? it->second.get() : nullptr;
}

HWND createControlWindow(const std::string& className, const char* text, DWORD style, const RECT& rect,
                         HWND parent, int id) {
  std::unique_ptr<NativeControl> control = newNativeControl(className);
  if (!control) return nullptr;
  const HWND hwnd = CreateWindowFor(control.get(), className.c_str(), text, style, rect, parent, id);
  adoptNativeControl(hwnd, std::move(control));
  return hwnd;
}

void invalidateWindow(HWND hwnd, const RECT* rect, bool erase) {
  if (!IsWindow(hwnd)) return;
  ::CRect area;
  GetClientRect(hwnd, &area);
  if (rect && !area.IntersectRect(&area, rect)) return;
  WindowExtras& extra = extrasOf(hwnd);
  if (!extra.needsPaint) {
    extra.update = area;
    extra.eraseOnPaint = erase;
  } else {
    // An empty update area already stands for the whole client area.
    if (!::CRect(extra.update).IsRectEmpty()) {
      ::CRect merged;
      merged.UnionRect(&extra.update, &area);
      extra.update = merged;
    }
    extra.eraseOnPaint = extra.eraseOnPaint || erase;
  }
  extra.needsPaint = true;
  if (GetWindowStyle(hwnd) & WS_CLIPCHILDREN) return;
  // A rectangle from one window's client coordinates to another's, through
  // the screen's (coordinates end at the ends of their range).
  const auto map = [](HWND from, HWND to, RECT r) {
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    for (POINT& p : corners) {
      if (from) ClientToScreen(from, &p);
      ScreenToClient(to, &p);
    }
    return ::CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  };
  for (HWND child = GetNextChild(hwnd, nullptr); child; child = GetNextChild(hwnd, child)) {
    if (!(GetWindowStyle(child) & WS_VISIBLE)) continue;
    RECT onScreen;
    GetWindowRect(child, &onScreen);
    const ::CRect placed = map(nullptr, hwnd, onScreen);  // into this window's client coordinates
    ::CRect overlap;
    if (!overlap.IntersectRect(&placed, &area)) continue;
    const ::CRect inChild = map(hwnd, child, overlap);
    invalidateWindow(child, &inChild, erase);
  }
}

RECT takeUpdateArea(HWND hwnd, bool* erase) {
  WindowExtras& extra = extrasOf(hwnd);
  RECT area = extra.update;
  if (::CRect(area).IsRectEmpty()) GetClientRect(hwnd, &area);
  if (erase) *erase = extra.eraseOnPaint;
  extra.needsPaint = false;
  extra.update = RECT{};
  extra.eraseOnPaint = true;
  return area;
}

int paintPendingWindows() {
  std::vector<HWND> pending;
  for (auto& [hwnd, extra] : extras())
    if (extra.needsPaint && IsWindowVisible(hwnd)) pending.push_back(hwnd);
  // Parents before children, as the window system paints them.
  std::sort(pending.begin(), pending.end());
  for (HWND hwnd : pending) {
    if (!IsWindow(hwnd) || !extrasOf(hwnd).needsPaint) continue;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    extrasOf(hwnd).needsPaint = false;
  }
  return static_cast<int>(pending.size());
}

WindowExtras& extrasOf(HWND hwnd) {
  auto& map = extras();
  const auto it = map.find(hwnd);
  if (it != map.end()) return it->second;
  if (map.size() > 256) dropDeadWindows(map);
  return map[hwnd];
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  const std::string t = utf8Upper(text), p = utf8Upper(prefix);
  return t.compare(0, p.size(), p) == 0;
}

bool equalsNoCase(const std::string& a, const std::string& b) { return utf8CompareNoCase(a, b) == 0; }

}  // namespace ov::mfc
