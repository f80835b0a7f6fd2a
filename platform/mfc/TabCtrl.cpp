#include "platform/mfc/TabCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/ImageList.h"

namespace ov::mfc {

namespace {

constexpr int kTabHeight = 22;

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

class TabControl : public NativeControl {
 public:
  // Choosing a tab; a bare click on the control is no choice.
  bool takesAction(const DialogAction& action) const override {
    return action.kind == DialogAction::Kind::Set || action.kind == DialogAction::Kind::Select;
  }
  bool userAction(const DialogAction& action, std::string& error) override {
    using Kind = DialogAction::Kind;
    if (action.kind == Kind::Click) {
      focusByUser();
      return true;
    }
    if (action.kind != Kind::Set && action.kind != Kind::Select)
      return NativeControl::userAction(action, error);
    int index = parseRowReference(action.value);
    if (index < 0)
      for (int pass = 0; pass < 2 && index < 0; ++pass)
        for (std::size_t i = 0; i < tabs_.size(); ++i)
          if (pass == 0 ? tabs_[i].text == action.value : equalsNoCase(tabs_[i].text, action.value)) {
            index = static_cast<int>(i);
            break;
          }
    if (index < 0 || index >= static_cast<int>(tabs_.size())) {
      error = "the tab control " + std::to_string(controlId()) + " has no tab \"" + action.value + "\"";
      return false;
    }
    focusByUser();
    if (index == cursel_) return true;
    NMHDR h;
    h.code = TCN_SELCHANGING;
    if (notifyParent(h)) return true;  // refused: the user's click changes nothing
    cursel_ = focus_ = index;
    h.code = TCN_SELCHANGE;
    notifyParent(h);
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < static_cast<int>(tabs_.size());
    switch (message) {
      case TCM_INSERTITEM: {
        if (!item) return -1;
        Tab t;
        if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
        if (item->mask & TCIF_IMAGE) t.image = item->iImage;
        if (item->mask & TCIF_PARAM) t.param = item->lParam;
        const int at = std::clamp(index, 0, static_cast<int>(tabs_.size()));
        tabs_.insert(tabs_.begin() + at, t);
        if (cursel_ < 0)
          cursel_ = focus_ = 0;
        else if (cursel_ >= at && tabs_.size() > 1)
          ++cursel_;
        extrasOf(hwnd()).needsPaint = true;
        return at;
      }
      case TCM_DELETEITEM:
        if (!valid) return FALSE;
        tabs_.erase(tabs_.begin() + index);
        if (cursel_ == index)
          cursel_ = -1;
        else if (cursel_ > index)
          --cursel_;
        return TRUE;
      case TCM_DELETEALLITEMS:
        tabs_.clear();
        cursel_ = focus_ = -1;
        return TRUE;
      case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(tabs_.size());
      case TCM_GETITEM: {
        if (!valid || !item) return FALSE;
        const Tab& t = tabs_[static_cast<std::size_t>(index)];
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
          const std::size_t n = std::min(t.text.size(), static_cast<std::size_t>(item->cchTextMax) - 1);
          std::memcpy(item->pszText, t.text.data(), n);
          item->pszText[n] = '\0';
        }
        if (item->mask & TCIF_IMAGE) item->iImage = t.image;
        if (item->mask & TCIF_PARAM) item->lParam = t.param;
        if (item->mask & TCIF_STATE) item->dwState = t.state & item->dwStateMask;
        return TRUE;
      }
      case TCM_SETITEM: {
        if (!valid || !item) return FALSE;
        Tab& t = tabs_[static_cast<std::size_t>(index)];
        if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
        if (item->mask & TCIF_IMAGE) t.image = item->iImage;
        if (item->mask & TCIF_PARAM) t.param = item->lParam;
        if (item->mask & TCIF_STATE)
          t.state = (t.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
        extrasOf(hwnd()).needsPaint = true;
        return TRUE;
      }
      case TCM_GETCURSEL:
        return cursel_;
      case TCM_SETCURSEL: {
        if (!valid) return -1;
        const int old = cursel_;
        cursel_ = focus_ = index;
        extrasOf(hwnd()).needsPaint = true;
        return old;
      }
      case TCM_GETCURFOCUS:
        return focus_;
      case TCM_SETCURFOCUS:
        if (valid) focus_ = cursel_ = index;
        return 0;
      case TCM_GETITEMRECT: {
        if (!valid || !lParam) return FALSE;
        int x = 2;
        for (int i = 0; i < index; ++i) x += tabWidth(i);
        *reinterpret_cast<RECT*>(lParam) = RECT{x, 2, x + tabWidth(index), 2 + kTabHeight};
        return TRUE;
      }
      case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        const int sign = wParam ? -1 : 1;
        r->left += sign * 4;
        r->right -= sign * 4;
        r->top += sign * (kTabHeight + 4);
        r->bottom -= sign * 4;
        return 0;
      }
      case TCM_SETIMAGELIST: {
        const LPARAM old = images_;
        images_ = lParam;
        return old;
      }
      case TCM_GETIMAGELIST:
        return images_;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  int tabWidth(int index) const {
    const Tab& t = tabs_[static_cast<std::size_t>(index)];
    return static_cast<int>(t.text.size()) * kCharWidth + 12 + (images_ && t.image >= 0 ? 19 : 0);
  }

  std::vector<Tab> tabs_;
  int cursel_ = -1;
  int focus_ = -1;
  LPARAM images_ = 0;
};

}  // namespace

std::unique_ptr<NativeControl> newTabControl() { return std::make_unique<TabControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}
LONG CTabCtrl::InsertItem(int index, TCITEM* item) {
  return static_cast<LONG>(
      SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  std::string t = text ? text : "";
  item.pszText = t.data();
  return InsertItem(index, &item);
}
LONG CTabCtrl::InsertItem(int index, LPCTSTR text, int image) {
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  std::string t = text ? text : "";
  item.pszText = t.data();
  item.iImage = image;
  return InsertItem(index, &item);
}
BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  return static_cast<BOOL>(
      SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, TCITEM* item) {
  return static_cast<BOOL>(
      SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
}
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
void CTabCtrl::SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(index)); }
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(
      SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
  SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}
CImageList* CTabCtrl::SetImageList(CImageList* images) {
  const LRESULT old =
      SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}
