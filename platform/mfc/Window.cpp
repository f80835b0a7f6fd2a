#include "platform/mfc/Window.h"

#include "platform/mfc/DeviceContext.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/mfc/NativeControl.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Resources.h"
#include "platform/win/Coordinates.h"

namespace {

std::unordered_map<HWND, CWnd*>& permanentMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporaryMap() {
  static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

void dropDeadTemporaries() {
  auto& map = temporaryMap();
  for (auto it = map.begin(); it != map.end();) {
    if (IsWindow(it->first) && !permanentMap().count(it->first)) {
      ++it;
      continue;
    }
    it->second->m_hWnd = nullptr;
    it = map.erase(it);
  }
}

}  // namespace

// The screen position of the window's client area.
POINT ov::mfc::screenOrigin(HWND hwnd) {
  POINT origin{0, 0};
  if (hwnd) ::ClientToScreen(hwnd, &origin);
  return origin;
}

RECT ov::mfc::placeInParent(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  const POINT o = screenOrigin(::GetParent(hwnd));
  return RECT{coordinateMinus(r.left, o.x), coordinateMinus(r.top, o.y), coordinateMinus(r.right, o.x),
              coordinateMinus(r.bottom, o.y)};
}

using ov::coordinateMinus;
using ov::coordinatePlus;
using ov::mfc::screenOrigin;

IMPLEMENT_DYNAMIC(CWnd, CObject)

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  const HINSTANCE instance = AfxGetInstanceHandle();
  // Handles print as eight or more upper-case hex digits, as the system's %p does.
  auto hex = [](const void* handle) {
    char text[24];
    std::snprintf(text, sizeof text, "%08llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
    return std::string(text);
  };
  char style[16];
  std::snprintf(style, sizeof style, "%x", classStyle);
  std::string name = "Afx:" + hex(instance) + ":" + style;
  if (cursor || background || icon) name += ":" + hex(cursor) + ":" + hex(background) + ":" + hex(icon);
  // The names live as long as the program, as the class library's buffer does.
  static std::set<std::string> names;
  const char* kept = names.insert(name).first->c_str();
  WNDCLASS existing;
  if (GetClassInfo(instance, kept, &existing)) return kept;
  WNDCLASS wc;
  wc.style = classStyle;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kept;
  if (!::RegisterClass(&wc)) AfxThrowResourceException();
  return kept;
}

CWnd::~CWnd() {
  if (!m_hWnd) return;
  const HWND hwnd = m_hWnd;
  const bool owned = permanentMap().count(hwnd) && permanentMap()[hwnd] == this;
  if (!owned) return;
  // Hand the window back to its default processing before it goes, so no
  // message reaches this half-destroyed object.
  if (subclassed_) SetWindowReceiver(hwnd, super_);
  Detach();
  ::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  const auto it = permanentMap().find(hwnd);
  return it == permanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  dropDeadTemporaries();
  auto& temp = temporaryMap()[hwnd];
  if (!temp) {
    temp = ov::mfc::newWrapperFor(hwnd);
    temp->m_hWnd = hwnd;
  }
  return temp.get();
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  permanentMap()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  if (hwnd) {
    const auto it = permanentMap().find(hwnd);
    if (it != permanentMap().end() && it->second == this) permanentMap().erase(it);
  }
  m_hWnd = nullptr;
  subclassed_ = false;
  super_ = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  super_ = GetWindowReceiver(hwnd);
  subclassed_ = true;
  SetWindowReceiver(hwnd, this);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd || !subclassed_) return nullptr;
  SetWindowReceiver(m_hWnd, super_);
  return Detach();
}

void CWnd::attachHandle(HWND hwnd) {
  m_hWnd = hwnd;
  permanentMap()[hwnd] = this;
  subclassed_ = true;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  cs.hMenu = id;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  const std::string windowClass = cs.lpszClass ? cs.lpszClass : "";
  std::unique_ptr<ov::mfc::NativeControl> native = ov::mfc::newNativeControl(windowClass);
  super_ = native.get();
  const RECT place{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  // The first message (WM_CREATE) attaches the handle to this object.
  const HWND hwnd = CreateWindowFor(this, windowClass.c_str(), cs.lpszName, static_cast<DWORD>(cs.style),
                                    place, cs.hwndParent, static_cast<int>(cs.hMenu));
  if (!hwnd) {
    super_ = nullptr;
    // The object's last chance to clean up (a view deletes itself).
    PostNcDestroy();
    return FALSE;
  }
  SetWindowExStyle(hwnd, cs.dwExStyle);
  ov::mfc::adoptNativeControl(hwnd, std::move(native));
  if (!IsWindow(hwnd)) return FALSE;  // WM_CREATE refused it
  return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) attachHandle(hwnd);
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  const MSG* previous = current_;
  current_ = &msg;
  LRESULT result = WindowProc(message, wParam, lParam);
  current_ = previous;
  if (message == WM_CREATE && result == -1) {
    ::DestroyWindow(hwnd);
    return result;
  }
  if (message == WM_DESTROY && m_hWnd == hwnd) {
    // The window goes; the object stays and may be used again.
    if (subclassed_) SetWindowReceiver(hwnd, super_);
    Detach();
    PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto reflect = [&](HWND child) {
    CWnd* control = child ? FromHandlePermanent(child) : nullptr;
    return control && control != this && control->OnChildNotify(message, wParam, lParam, result);
  };
  switch (message) {
    case WM_COMMAND:
      if (reflect(reinterpret_cast<HWND>(lParam))) return TRUE;
      if (OnCommand(wParam, lParam)) {
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header) return FALSE;
      if (reflect(header->hwndFrom)) return TRUE;
      LRESULT r = 0;
      if (OnNotify(wParam, lParam, &r)) {
        *result = r;
        return TRUE;
      }
      return FALSE;
    }
    case WM_DRAWITEM:
      OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
      HBRUSH brush =
          OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), control, message - WM_CTLCOLORMSGBOX);
      if (!brush) return FALSE;
      *result = reinterpret_cast<LRESULT>(brush);
      return TRUE;
    }
    case WM_ERASEBKGND:
      *result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      return reflect(reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (super_) return super_->receiveMessage(m_hWnd, message, wParam, lParam);
  return ov::mfc::defaultWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  if (!current_) return 0;
  return DefWindowProc(current_->message, current_->wParam, current_->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  return OnCmdMsg(LOWORD(wParam), static_cast<int>(HIWORD(wParam)), nullptr, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT, int, void*, AFX_CMDHANDLERINFO*) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem) {
  if (!drawItem) return;
  if (CWnd* control = FromHandlePermanent(drawItem->hwndItem)) {
    LRESULT result = 0;
    control->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(drawItem->CtlID),
                           reinterpret_cast<LPARAM>(drawItem), &result);
  }
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT measureItem) {
  if (!measureItem || !m_hWnd) return;
  if (CWnd* control = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(measureItem->CtlID)))) {
    LRESULT result = 0;
    control->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(measureItem->CtlID),
                           reinterpret_cast<LPARAM>(measureItem), &result);
  }
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }

BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const {
  std::vector<HWND> children;
  for (HWND c = GetNextChild(m_hWnd, nullptr); c; c = GetNextChild(m_hWnd, c)) children.push_back(c);
  for (HWND c : children) {
    if (!IsWindow(c)) continue;
    ::SendMessage(c, message, wParam, lParam);
    if (deep)
      if (CWnd* child = FromHandle(c)) child->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) {
  return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
  const HWND owner = ov::mfc::extrasOf(m_hWnd).owner;
  return owner && IsWindow(owner) ? FromHandle(owner) : GetParent();
}

void CWnd::SetOwner(CWnd* owner) { ov::mfc::extrasOf(m_hWnd).owner = owner ? owner->m_hWnd : nullptr; }

CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  while (::GetParent(h)) h = ::GetParent(h);
  return FromHandle(h);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::GetWindow(UINT relation) const {
  const HWND parent = ::GetParent(m_hWnd);
  switch (relation) {
    case GW_CHILD:
      return FromHandle(GetNextChild(m_hWnd, nullptr));
    case GW_HWNDNEXT:
      return FromHandle(GetNextChild(parent, m_hWnd));
    case GW_HWNDFIRST:
      return FromHandle(GetNextChild(parent, nullptr));
    case GW_HWNDPREV:
    case GW_HWNDLAST: {
      HWND previous = nullptr, last = nullptr;
      for (HWND c = GetNextChild(parent, nullptr); c; c = GetNextChild(parent, c)) {
        if (c == m_hWnd) previous = last;
        last = c;
      }
      return FromHandle(relation == GW_HWNDLAST ? last : previous);
    }
    case GW_OWNER:
      return GetOwner();
    default:
      return nullptr;
  }
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  std::vector<HWND> stops;
  for (HWND c = GetNextChild(m_hWnd, nullptr); c; c = GetNextChild(m_hWnd, c))
    if ((GetWindowStyle(c) & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && ::IsWindowEnabled(c))
      stops.push_back(c);
  if (stops.empty()) return nullptr;
  const HWND from = control ? control->m_hWnd : nullptr;
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == from) at = i;
  if (at == stops.size()) return FromHandle(previous ? stops.back() : stops.front());
  const std::size_t next = previous ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  return FromHandle(stops[next]);
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
  if (!wnd) return FALSE;
  for (HWND h = ::GetParent(wnd->m_hWnd); h; h = ::GetParent(h))
    if (h == m_hWnd) return TRUE;
  return FALSE;
}

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  return ::GetWindowText(m_hWnd, buffer, maxCount);
}
void CWnd::GetWindowText(CString& text) const { text = CString(GetWindowTextString(m_hWnd)); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  text = CString(GetWindowTextString(::GetDlgItem(m_hWnd, id)));
  return text.GetLength();
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const {
  return ::GetWindowText(::GetDlgItem(m_hWnd, id), buffer, maxCount);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString text;
  if (isSigned)
    text.Format("%d", static_cast<int>(value));
  else
    text.Format("%u", value);
  SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  // Blanks around the number are allowed; anything else fails, as does a
  // value outside the type's range.
  if (translated) *translated = FALSE;
  CString text;
  GetDlgItemText(id, text);
  text.Trim(" \t");
  if (text.IsEmpty()) return 0;
  if (!isSigned && text.GetAt(0) == '-') return 0;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.GetString(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return 0;
  const bool inRange = isSigned ? (v >= -2147483648LL && v <= 2147483647LL) : (v >= 0 && v <= 4294967295LL);
  if (!inRange) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check, 0); }

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0));
}

void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
DWORD CWnd::GetStyle() const { return GetWindowStyle(m_hWnd); }
DWORD CWnd::GetExStyle() const { return GetWindowExStyle(m_hWnd); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!m_hWnd) return FALSE;
  const DWORD old = GetStyle();
  const DWORD style = (old & ~remove) | add;
  if (style == old) return FALSE;
  SetWindowStyle(m_hWnd, style);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!m_hWnd) return FALSE;
  const DWORD old = GetWindowExStyle(m_hWnd);
  const DWORD ex = (old & ~remove) | add;
  SetWindowExStyle(m_hWnd, ex);
  return ex != old;
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  return ::GetWindowPlacement(m_hWnd, placement);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  return ::SetWindowPlacement(m_hWnd, placement);
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (rect) ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (rect) ::GetClientRect(m_hWnd, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect)
    MoveWindow(rect->left, rect->top, coordinateMinus(rect->right, rect->left),
               coordinateMinus(rect->bottom, rect->top), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  if (!m_hWnd) return FALSE;
  const RECT r = ov::mfc::placeInParent(m_hWnd);
  if (flags & SWP_NOMOVE) x = r.left, y = r.top;
  if (flags & SWP_NOSIZE) cx = coordinateMinus(r.right, r.left), cy = coordinateMinus(r.bottom, r.top);
  if (!(flags & (SWP_NOMOVE | SWP_NOSIZE)) ||
      (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    ::MoveWindow(m_hWnd, x, y, cx, cy, TRUE);
  if (flags & SWP_SHOWWINDOW) ::ShowWindow(m_hWnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ::ShowWindow(m_hWnd, SW_HIDE);
  return TRUE;
}

void CWnd::ScreenToClient(LPPOINT point) const {
  if (!point) return;
  const POINT o = screenOrigin(m_hWnd);
  *point = POINT{coordinateMinus(point->x, o.x), coordinateMinus(point->y, o.y)};
}

void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  const POINT o = screenOrigin(m_hWnd);
  *rect = RECT{coordinateMinus(rect->left, o.x), coordinateMinus(rect->top, o.y),
               coordinateMinus(rect->right, o.x), coordinateMinus(rect->bottom, o.y)};
}

void CWnd::ClientToScreen(LPPOINT point) const {
  if (!point) return;
  const POINT o = screenOrigin(m_hWnd);
  *point = POINT{coordinatePlus(point->x, o.x), coordinatePlus(point->y, o.y)};
}

void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect) return;
  const POINT o = screenOrigin(m_hWnd);
  *rect = RECT{coordinatePlus(rect->left, o.x), coordinatePlus(rect->top, o.y),
               coordinatePlus(rect->right, o.x), coordinatePlus(rect->bottom, o.y)};
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  const HWND over =
      alternateOwner ? alternateOwner->m_hWnd : (::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : GetMainWindow());
  if (!over || over == m_hWnd) return;
  RECT outer, own;
  ::GetClientRect(over, &outer);
  ::GetWindowRect(m_hWnd, &own);
  const int w = coordinateMinus(own.right, own.left), h = coordinateMinus(own.bottom, own.top);
  int x = coordinateMinus(outer.right, w) / 2, y = coordinateMinus(outer.bottom, h) / 2;
  if (!::GetParent(m_hWnd)) {  // a top-level window: centre in screen coordinates
    const POINT o = screenOrigin(over);
    x = coordinatePlus(x, o.x);
    y = coordinatePlus(y, o.y);
  }
  ::MoveWindow(m_hWnd, x, y, w, h, TRUE);
}

void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam,
                          LPCRECT clientRect, BOOL stretch) {
  if (!m_hWnd) return;
  AFX_SIZEPARENTPARAMS layout;
  if (clientRect)
    layout.rect = *clientRect;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  layout.bStretch = stretch;
  layout.bLayout = (flags & reposQuery) == 0;
  HWND leftOverWindow = nullptr;
  for (HWND c = GetNextChild(m_hWnd, nullptr); c; c = GetNextChild(m_hWnd, c)) {
    const auto id = static_cast<UINT>(::GetDlgCtrlID(c));
    if (id == leftOver) leftOverWindow = c;
    if (id >= first && id <= last) ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (flags & reposQuery) {
    if (rectParam) *rectParam = layout.rect;
    return;
  }
  if (leftOverWindow && !(flags & reposNoPosLeftOver)) {
    const RECT& r = layout.rect;
    ::MoveWindow(leftOverWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  if (m_hWnd) ov::mfc::invalidateWindow(m_hWnd, rect, erase != FALSE);
}

void CWnd::UpdateWindow() {
  if (m_hWnd && ov::mfc::extrasOf(m_hWnd).needsPaint) ::SendMessage(m_hWnd, WM_PAINT, 0, 0);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN, UINT flags) {
  if (!m_hWnd) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow();
  return TRUE;
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  const std::string fallback = GetWindowTextString(GetMainWindow());
  return ::MessageBox(m_hWnd, text, caption ? caption : fallback.c_str(), type);
}
