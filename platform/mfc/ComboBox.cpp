#include "platform/mfc/ComboBox.h"

#include <cstring>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ImageList.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

struct ComboItem {
  std::string text;
  DWORD_PTR data = 0;
  int image = 0;
  int selectedImage = 0;
  int overlay = 0;
  int indent = 0;
};

class ComboBoxControl : public NativeControl {
 public:
  bool userAction(const DialogAction& action, std::string& error) override {
    if (action.kind == DialogAction::Kind::Click) {
      focusByUser();
      return true;
    }
    if (action.kind != DialogAction::Kind::Set && action.kind != DialogAction::Kind::Select)
      return NativeControl::userAction(action, error);
    const int index = itemFor(action.value);
    if (index < 0 && hasEdit() && action.kind == DialogAction::Kind::Set) {
      focusByUser();
      editText_ = action.value;
      cursel_ = -1;
      notifyParent(CBN_EDITUPDATE);
      notifyParent(CBN_EDITCHANGE);
      return true;
    }
    if (index < 0) {
      error = "the combo box " + std::to_string(controlId()) + " has no item \"" + action.value + "\"" +
              listing();
      return false;
    }
    focusByUser();
    choose(index);
    return true;
  }

 protected:
  bool hasEdit() const { return (style() & 3) != CBS_DROPDOWNLIST; }
  bool sorted() const { return (style() & CBS_SORT) != 0; }
  bool valid(WPARAM index) const { return static_cast<std::size_t>(index) < items_.size(); }
  ComboItem& item(WPARAM index) { return items_[static_cast<std::size_t>(index)]; }

  // What the user picking an item from the dropped list fires.
  void choose(int index) {
    if (!dropped_) {
      notifyParent(CBN_DROPDOWN);
      dropped_ = true;
    }
    // The parent may take entries out while the list drops down.
    if (!valid(static_cast<WPARAM>(index))) {
      dropped_ = false;
      notifyParent(CBN_SELENDCANCEL);
      notifyParent(CBN_CLOSEUP);
      return;
    }
    const bool changed = index != cursel_;
    select(index);
    if (changed) notifyParent(CBN_SELCHANGE);
    dropped_ = false;
    notifyParent(CBN_SELENDOK);
    notifyParent(CBN_CLOSEUP);
  }

  void select(int index) {
    cursel_ = index;
    if (index >= 0)
      editText_ = items_[static_cast<std::size_t>(index)].text;
    else if (!hasEdit())
      editText_.clear();
  }

  // The item a script names: "#N", else the exact text, else the text ignoring case.
  int itemFor(const std::string& value) const {
    const int row = parseRowReference(value);
    if (row >= 0) return row < static_cast<int>(items_.size()) ? row : -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].text == value) return static_cast<int>(i);
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (equalsNoCase(items_[i].text, value)) return static_cast<int>(i);
    return -1;
  }

  std::string listing() const {
    std::string out = " (items:";
    for (const auto& it : items_) out += " \"" + it.text + "\"";
    return out + ")";
  }

  // The search of CB_FINDSTRING / CB_FINDSTRINGEXACT: from the item after
  // startAfter to the end, then from the top up to startAfter.
  LRESULT find(WPARAM startAfter, const char* text, bool exact) const {
    if (items_.empty()) return CB_ERR;
    const std::string wanted = text ? text : "";
    const long n = static_cast<long>(items_.size());
    long start = static_cast<long>(static_cast<int>(startAfter));
    if (start < -1 || start >= n) start = -1;
    for (long k = 1; k <= n; ++k) {
      const long i = (start + k) % n;
      const std::string& t = items_[static_cast<std::size_t>(i)].text;
      if (exact ? equalsNoCase(t, wanted) : startsWithNoCase(t, wanted)) return i;
    }
    return CB_ERR;
  }

  LRESULT insert(long index, const char* text) {
    ComboItem it;
    it.text = text ? text : "";
    if (index < 0) index = static_cast<long>(items_.size());
    if (index > static_cast<long>(items_.size())) return CB_ERR;
    items_.insert(items_.begin() + index, std::move(it));
    if (cursel_ >= index) ++cursel_;
    return index;
  }

  long sortedPosition(const std::string& text) const {
    long at = static_cast<long>(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (utf8CompareNoCase(items_[i].text, text) > 0) {
        at = static_cast<long>(i);
        break;
      }
    return at;
  }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
      case WM_CREATE:
        editText_ = hasEdit() ? creationText() : std::string();
        break;
      case CB_ADDSTRING:
        return insert(sorted() ? sortedPosition(text ? text : "") : -1, text);
      case CB_INSERTSTRING:
        return insert(static_cast<int>(wParam), text);
      case CB_DELETESTRING: {
        if (!valid(wParam)) return CB_ERR;
        const int index = static_cast<int>(wParam);
        items_.erase(items_.begin() + index);
        if (cursel_ == index)
          select(-1);
        else if (cursel_ > index)
          --cursel_;
        return static_cast<LRESULT>(items_.size());
      }
      case CB_RESETCONTENT:
        items_.clear();
        cursel_ = -1;
        editText_.clear();
        return CB_OKAY;
      case CB_GETCOUNT:
        return static_cast<LRESULT>(items_.size());
      case CB_GETCURSEL:
        return cursel_;
      case CB_SETCURSEL:
        if (static_cast<int>(wParam) == -1 || !valid(wParam)) {
          select(-1);
          return CB_ERR;
        }
        select(static_cast<int>(wParam));
        return cursel_;
      case CB_GETLBTEXT: {
        if (!valid(wParam)) return CB_ERR;
        const std::string& t = item(wParam).text;
        if (auto* buffer = reinterpret_cast<char*>(lParam)) std::memcpy(buffer, t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
      }
      case CB_GETLBTEXTLEN:
        return valid(wParam) ? static_cast<LRESULT>(item(wParam).text.size()) : CB_ERR;
      case CB_SETITEMDATA:
        if (!valid(wParam)) return CB_ERR;
        item(wParam).data = static_cast<DWORD_PTR>(lParam);
        return CB_OKAY;
      case CB_GETITEMDATA:
        return valid(wParam) ? static_cast<LRESULT>(item(wParam).data) : CB_ERR;
      case CB_FINDSTRING:
        return find(wParam, text, false);
      case CB_FINDSTRINGEXACT:
        return find(wParam, text, true);
      case CB_SELECTSTRING: {
        const LRESULT found = find(wParam, text, false);
        if (found != CB_ERR) select(static_cast<int>(found));
        return found;
      }
      case CB_SHOWDROPDOWN:
        if ((wParam != 0) != dropped_) {
          dropped_ = wParam != 0;
          notifyParent(dropped_ ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
      case CB_GETDROPPEDCONTROLRECT: {
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
          GetWindowRect(hwnd(), r);
          r->bottom += itemHeight_ * static_cast<LONG>(items_.size() < 8 ? items_.size() : 8) + 2;
        }
        return CB_OKAY;
      }
      case CB_SETDROPPEDWIDTH:
        droppedWidth_ = static_cast<int>(wParam);
        return droppedWidth_;
      case CB_GETDROPPEDWIDTH: {
        if (droppedWidth_ > 0) return droppedWidth_;
        RECT r;
        GetWindowRect(hwnd(), &r);
        return r.right - r.left;
      }
      case CB_LIMITTEXT:
        limit_ = static_cast<int>(wParam);
        return TRUE;
      case CB_GETEDITSEL:
        if (!hasEdit()) return CB_ERR;
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selStart_);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selEnd_);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(selStart_), static_cast<WORD>(selEnd_)));
      case CB_SETEDITSEL:
        if (!hasEdit()) return CB_ERR;
        selStart_ = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        selEnd_ = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        return TRUE;
      case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1)
          selectionHeight_ = static_cast<int>(lParam);
        else
          itemHeight_ = static_cast<int>(lParam);
        return CB_OKAY;
      case CB_GETITEMHEIGHT:
        return static_cast<int>(wParam) == -1 ? selectionHeight_ : itemHeight_;
      case CB_GETTOPINDEX:
        return topIndex_;
      case CB_SETTOPINDEX:
        if (!valid(wParam)) return CB_ERR;
        topIndex_ = static_cast<int>(wParam);
        return CB_OKAY;
      case WM_SETTEXT:
        if (!hasEdit()) return CB_ERR;
        editText_ = text ? text : "";
        return TRUE;
      case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        const std::string shown = displayText();
        const std::size_t n = shown.size() < wParam - 1 ? shown.size() : static_cast<std::size_t>(wParam) - 1;
        std::memcpy(buffer, shown.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(displayText().size());
      case WM_CHAR:
        typeCharacter(static_cast<char32_t>(wParam));
        return 0;
      case WM_KEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && !items_.empty()) {
          const int next = wParam == VK_DOWN ? std::min(cursel_ + 1, static_cast<int>(items_.size()) - 1)
                                             : std::max(cursel_ - 1, 0);
          if (next != cursel_) {
            select(next);
            notifyParent(CBN_SELCHANGE);
          }
        }
        return 0;
      case WM_SETFOCUS:
        notifyParent(CBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        if (dropped_) {
          dropped_ = false;
          notifyParent(CBN_SELENDCANCEL);
          notifyParent(CBN_CLOSEUP);
        }
        notifyParent(CBN_KILLFOCUS);
        return 0;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

  std::string displayText() const {
    if (hasEdit()) return editText_;
    return cursel_ >= 0 ? items_[static_cast<std::size_t>(cursel_)].text : std::string();
  }

  void typeCharacter(char32_t c) {
    if (c < 0x20 && c != VK_BACK) return;
    if (!hasEdit()) {
      // A drop-down list selects the next item that begins with the character.
      std::string prefix;
      appendUtf8(prefix, c);
      const LRESULT found = find(static_cast<WPARAM>(cursel_), prefix.c_str(), false);
      if (found != CB_ERR && found != cursel_) {
        select(static_cast<int>(found));
        notifyParent(CBN_SELCHANGE);
      }
      return;
    }
    if (c == VK_BACK) {
      if (editText_.empty()) return;
      std::size_t n = editText_.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(editText_[n]) & 0xC0) == 0x80) --n;
      editText_.resize(n);
    } else {
      if (limit_ > 0 && static_cast<int>(editText_.size()) >= limit_) return;
      appendUtf8(editText_, c);
    }
    cursel_ = -1;
    notifyParent(CBN_EDITUPDATE);
    notifyParent(CBN_EDITCHANGE);
  }

  std::vector<ComboItem> items_;
  int cursel_ = -1;
  std::string editText_;
  bool dropped_ = false;
  int limit_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  int itemHeight_ = 16;
  int selectionHeight_ = 18;
  int droppedWidth_ = 0;
  int topIndex_ = 0;
};

class ComboBoxExControl : public ComboBoxControl {
 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    auto* ex = reinterpret_cast<COMBOBOXEXITEM*>(lParam);
    switch (message) {
      case CBEM_INSERTITEM: {
        if (!ex) return -1;
        const LRESULT at = insert(static_cast<long>(ex->iItem), (ex->mask & CBEIF_TEXT) ? ex->pszText : "");
        if (at >= 0) apply(item(static_cast<WPARAM>(at)), *ex);
        return at;
      }
      case CBEM_SETITEM:
        if (!ex || !valid(static_cast<WPARAM>(ex->iItem))) return FALSE;
        apply(item(static_cast<WPARAM>(ex->iItem)), *ex);
        if (ex->mask & CBEIF_TEXT) item(static_cast<WPARAM>(ex->iItem)).text = ex->pszText ? ex->pszText : "";
        return TRUE;
      case CBEM_GETITEM: {
        if (!ex || !valid(static_cast<WPARAM>(ex->iItem))) return FALSE;
        const ComboItem& it = item(static_cast<WPARAM>(ex->iItem));
        if ((ex->mask & CBEIF_TEXT) && ex->pszText && ex->cchTextMax > 0) {
          const std::size_t n = std::min(it.text.size(), static_cast<std::size_t>(ex->cchTextMax) - 1);
          std::memcpy(ex->pszText, it.text.data(), n);
          ex->pszText[n] = '\0';
        }
        if (ex->mask & CBEIF_IMAGE) ex->iImage = it.image;
        if (ex->mask & CBEIF_SELECTEDIMAGE) ex->iSelectedImage = it.selectedImage;
        if (ex->mask & CBEIF_OVERLAY) ex->iOverlay = it.overlay;
        if (ex->mask & CBEIF_INDENT) ex->iIndent = it.indent;
        if (ex->mask & CBEIF_LPARAM) ex->lParam = static_cast<LPARAM>(it.data);
        return TRUE;
      }
      case CBEM_SETIMAGELIST: {
        const LPARAM old = images_;
        images_ = lParam;
        return old;
      }
      case CBEM_GETIMAGELIST:
        return images_;
      case CBEM_GETCOMBOCONTROL:
        return reinterpret_cast<LRESULT>(hwnd());
      case CBEM_GETEDITCONTROL:
        return 0;
      default:
        return ComboBoxControl::handle(message, wParam, lParam);
    }
  }

 private:
  static void apply(ComboItem& it, const COMBOBOXEXITEM& ex) {
    if (ex.mask & CBEIF_IMAGE) it.image = ex.iImage;
    if (ex.mask & CBEIF_SELECTEDIMAGE) it.selectedImage = ex.iSelectedImage;
    if (ex.mask & CBEIF_OVERLAY) it.overlay = ex.iOverlay;
    if (ex.mask & CBEIF_INDENT) it.indent = ex.iIndent;
    if (ex.mask & CBEIF_LPARAM) it.data = static_cast<DWORD_PTR>(ex.lParam);
  }

  LPARAM images_ = 0;
};

}  // namespace

std::unique_ptr<NativeControl> newComboBoxControl() { return std::make_unique<ComboBoxControl>(); }
std::unique_ptr<NativeControl> newComboBoxExControl() { return std::make_unique<ComboBoxExControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int select) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(select)));
}

int CComboBox::GetLBText(int index, LPTSTR text) const {
  return static_cast<int>(
      SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  GetLBText(index, text.GetBuffer(length));
  text.ReleaseBuffer(length);
}

int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
int CComboBox::AddString(LPCTSTR text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
void* CComboBox::GetItemDataPtr(int index) const {
  const LRESULT data = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index));
  return data == CB_ERR ? reinterpret_cast<void*>(-1) : reinterpret_cast<void*>(data);
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::GetDroppedControlRect(LPRECT rect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
int CComboBox::SetDroppedWidth(UINT width) {
  return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
BOOL CComboBox::LimitText(int maxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
}
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int start, int end) {
  return static_cast<BOOL>(
      SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
}
int CComboBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}
int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBoxEx32", nullptr, style, rect, parent, id);
}
int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
  return static_cast<int>(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}
int CComboBoxEx::DeleteItem(int index) {
  return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) const {
  return static_cast<BOOL>(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
int CComboBoxEx::SetItem(const COMBOBOXEXITEM* item) {
  return static_cast<int>(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
CComboBox* CComboBoxEx::GetComboBoxCtrl() { return this; }
CEdit* CComboBoxEx::GetEditCtrl() { return nullptr; }

CImageList* CComboBoxEx::SetImageList(CImageList* images) {
  const LRESULT old =
      SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}

CImageList* CComboBoxEx::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
}
