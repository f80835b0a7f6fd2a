#include "platform/mfc/Button.h"

#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/Paint.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

bool isRadio(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool isCheckBox(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// The siblings of a control that belong to its group, in creation order.
std::vector<HWND> groupOf(HWND control) {
  const HWND parent = GetParent(control);
  std::vector<HWND> all;
  for (HWND c = GetNextChild(parent, nullptr); c; c = GetNextChild(parent, c)) all.push_back(c);
  std::size_t at = 0;
  while (at < all.size() && all[at] != control) ++at;
  if (at == all.size()) return {control};
  std::size_t first = at;
  while (first > 0 && !(GetWindowStyle(all[first]) & WS_GROUP)) --first;
  std::size_t end = at + 1;
  while (end < all.size() && !(GetWindowStyle(all[end]) & WS_GROUP)) ++end;
  return std::vector<HWND>(all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(end));
}

bool parseOnOff(const std::string& value, bool& on) {
  const std::string v = utf8Lower(value);
  if (v == "on" || v == "1" || v == "true" || v == "checked") return on = true, true;
  if (v == "off" || v == "0" || v == "false" || v == "unchecked") return on = false, true;
  return false;
}

class ButtonControl : public NativeControl {
 public:
  bool takesAction(const DialogAction& action) const override {
    const DWORD type = style() & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return false;
    if (action.kind == DialogAction::Kind::Click) return true;
    return action.kind == DialogAction::Kind::Set && (isCheckBox(style()) || isRadio(style()));
  }
  bool userAction(const DialogAction& action, std::string& error) override {
    const DWORD type = style() & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return NativeControl::userAction(action, error);
    if (action.kind == DialogAction::Kind::Click) {
      focusByUser();
      click();
      return true;
    }
    if (action.kind != DialogAction::Kind::Set || !(isCheckBox(style()) || isRadio(style())))
      return NativeControl::userAction(action, error);
    bool on = false;
    if (!parseOnOff(action.value, on)) {
      error = "expected on or off, not \"" + action.value + "\"";
      return false;
    }
    if (isRadio(style()) && !on) {
      error = "a radio button is switched off by choosing another one of its group";
      return false;
    }
    if ((check_ == BST_CHECKED) == on) return true;  // already as wanted: the user does nothing
    focusByUser();
    click();
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case BM_GETCHECK:
        return isCheckBox(style()) || isRadio(style()) ? check_ : 0;
      case BM_SETCHECK:
        setCheck(static_cast<UINT>(wParam));
        return 0;
      case BM_GETSTATE:
        return static_cast<LRESULT>(check_ | (pushed_ ? BST_PUSHED : 0) |
                                    (GetFocus() == hwnd() ? BST_FOCUS : 0));
      case BM_SETSTATE:
        if (pushed_ != (wParam != 0)) {
          pushed_ = wParam != 0;
          repaint(ODA_SELECT);
        }
        return 0;
      case BM_SETSTYLE:
        SetWindowStyle(hwnd(), (style() & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK));
        if (lParam) repaint(ODA_DRAWENTIRE);
        return 0;
      case BM_CLICK:
        if (IsWindowEnabled(hwnd())) {
          focusByUser();
          click();
        }
        return 0;
      case BM_SETIMAGE: {
        const HANDLE old = image_;
        image_ = reinterpret_cast<HANDLE>(lParam);
        imageType_ = static_cast<UINT>(wParam);
        return reinterpret_cast<LRESULT>(old);
      }
      case BM_GETIMAGE:
        return wParam == imageType_ ? reinterpret_cast<LRESULT>(image_) : 0;
      case WM_LBUTTONDOWN:
        focusByUser();
        pushed_ = true;
        repaint(ODA_SELECT);
        return 0;
      case WM_LBUTTONUP:
        if (!pushed_) return 0;
        pushed_ = false;
        repaint(ODA_SELECT);
        click();
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
          pushed_ = true;
          repaint(ODA_SELECT);
        }
        return 0;
      case WM_KEYUP:
        if (wParam == VK_SPACE && pushed_) {
          pushed_ = false;
          repaint(ODA_SELECT);
          click();
        }
        return 0;
      case WM_SETFOCUS:
        if (style() & BS_NOTIFY) notifyParent(BN_SETFOCUS);
        repaint(ODA_FOCUS);
        return 0;
      case WM_KILLFOCUS:
        if (style() & BS_NOTIFY) notifyParent(BN_KILLFOCUS);
        repaint(ODA_FOCUS);
        return 0;
      case WM_ENABLE:
        repaint(ODA_DRAWENTIRE);
        return 0;
      case WM_PAINT:
        if ((style() & BS_TYPEMASK) == BS_OWNERDRAW) {
          paintOwnerDrawn(hwnd(), ODT_BUTTON, ODA_DRAWENTIRE, itemState());
          return 0;
        }
        break;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  UINT itemState() const {
    UINT state = 0;
    if (pushed_) state |= ODS_SELECTED;
    if (GetFocus() == hwnd()) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd())) state |= ODS_DISABLED;
    return state;
  }

  // A visible change repaints the button when the program next idles.
  void repaint(UINT) {
    if ((style() & BS_TYPEMASK) == BS_OWNERDRAW) extrasOf(hwnd()).needsPaint = true;
  }

  void setCheck(UINT check) {
    check_ = check;
    if (isRadio(style()))
      SetWindowStyle(hwnd(), check == BST_CHECKED ? (style() | WS_TABSTOP) : (style() & ~WS_TABSTOP));
    repaint(ODA_DRAWENTIRE);
  }

  void click() {
    switch (style() & BS_TYPEMASK) {
      case BS_AUTOCHECKBOX:
        SendMessage(hwnd(), BM_SETCHECK, check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
      case BS_AUTO3STATE:
        SendMessage(hwnd(), BM_SETCHECK, (check_ + 1) % 3, 0);
        break;
      case BS_AUTORADIOBUTTON:
        for (HWND other : groupOf(hwnd()))
          if (other != hwnd() && GetClassNameOf(other) == GetClassNameOf(hwnd()) &&
              isRadio(GetWindowStyle(other)))
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessage(hwnd(), BM_SETCHECK, BST_CHECKED, 0);
        break;
      default:
        break;
    }
    notifyParent(BN_CLICKED);
  }

  UINT check_ = BST_UNCHECKED;
  bool pushed_ = false;
  HANDLE image_ = nullptr;
  UINT imageType_ = IMAGE_BITMAP;
};

}  // namespace

std::unique_ptr<NativeControl> newButtonControl() { return std::make_unique<ButtonControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Button", caption, style, rect, parent, id);
}

UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
HICON CButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
void CButton::Click() { SendMessage(BM_CLICK); }
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}
