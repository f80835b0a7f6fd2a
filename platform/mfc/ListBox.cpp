/*
 * Keeps a list box's rows in memory and answers the LB_ messages on them; the CListBox methods
 * below are thin wrappers that send those messages. User actions come in through userAction, which
 * finds the row, changes the selection and notifies the parent, while selection changes made by
 * message send no notification. A single-selection list keeps its choice in cursel_, and a
 * multiple-selection list keeps a flag in each item. caret_ follows the row last acted on in both
 * kinds, and inserting or deleting rows has to keep these indexes in step.
 */
#include "platform/mfc/ListBox.h"

#include <cstring>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

struct ListItem {
  std::string text;
  DWORD_PTR data = 0;
  // Counts only in multiple-selection lists; otherwise cursel_ decides.
  bool selected = false;
};

class ListBoxControl : public NativeControl {
 public:
  // A click only moves the focus. Set, Select and DblClick look up the row named by the action's
  // value, and other kinds go to the base class. The lookup comes before any change, so an unknown
  // item leaves focus and selection as they were.
  bool userAction(const DialogAction& action, std::string& error) override {
    using Kind = DialogAction::Kind;
    if (action.kind == Kind::Click) {
      focusByUser();
      return true;
    }
    if (action.kind != Kind::Set && action.kind != Kind::Select && action.kind != Kind::DblClick)
      return NativeControl::userAction(action, error);
    const int index = itemFor(action.value);
    if (index < 0) {
      error = "the list box " + std::to_string(controlId()) + " has no item \"" + action.value + "\"";
      return false;
    }
    focusByUser();
    bool changed = false;
    if (!multiple()) {
      changed = index != cursel_;
      cursel_ = caret_ = index;
    } else {
      // With LBS_MULTIPLESEL the row is toggled and the others stay. With only LBS_EXTENDEDSEL the
      // row becomes selected and the others are cleared, unless continuingSelection() holds. If
      // rows 0 and 2 are selected, acting on row 1 gives 0, 1, 2 in the first case and just 1 in
      // the second.
      const bool adding = continuingSelection() || (style() & LBS_MULTIPLESEL);
      for (std::size_t i = 0; i < items_.size(); ++i) {
        const bool was = items_[i].selected;
        bool now = was;
        if (static_cast<int>(i) == index)
          now = (style() & LBS_MULTIPLESEL) ? !was : true;
        else if (!adding)
          now = false;
        changed = changed || now != was;
        items_[i].selected = now;
      }
      caret_ = index;
    }
    // Sent after the state is updated, so a parent that asks for the selection in its handler gets
    // the new one. A double click on the row already chosen in a single-selection list sends only
    // LBN_DBLCLK.
    if (changed && (style() & LBS_NOTIFY)) notifyParent(LBN_SELCHANGE);
    if (action.kind == Kind::DblClick && (style() & LBS_NOTIFY)) notifyParent(LBN_DBLCLK);
    return true;
  }

 protected:
  bool multiple() const { return (style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  // A negative index becomes a huge unsigned number, so this one comparison rejects it as well.
  bool valid(WPARAM index) const { return static_cast<std::size_t>(index) < items_.size(); }

  // A row reference wins over text, and one past the end fails without trying the text. An exact
  // match anywhere beats a match that ignores case: with rows "abc" and "ABC", the value "ABC"
  // finds row 1.
  int itemFor(const std::string& value) const {
    const int row = parseRowReference(value);
    if (row >= 0) return row < static_cast<int>(items_.size()) ? row : -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].text == value) return static_cast<int>(i);
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (equalsNoCase(items_[i].text, value)) return static_cast<int>(i);
    return -1;
  }

  // Searches from the row after startAfter and wraps round, testing the starting row last: with
  // three rows and startAfter 1 the order is 2, 0, 1. An index out of range counts as -1, which
  // starts at row 0. Case is ignored.
  LRESULT find(WPARAM startAfter, const char* text, bool exact) const {
    if (items_.empty()) return LB_ERR;
    const std::string wanted = text ? text : "";
    const long n = static_cast<long>(items_.size());
    long start = static_cast<long>(static_cast<int>(startAfter));
    if (start < -1 || start >= n) start = -1;
    for (long k = 1; k <= n; ++k) {
      const long i = (start + k) % n;
      const std::string& t = items_[static_cast<std::size_t>(i)].text;
      if (exact ? equalsNoCase(t, wanted) : startsWithNoCase(t, wanted)) return i;
    }
    return LB_ERR;
  }

  // A negative index appends, and one beyond the end is an error. The selection stays on the same
  // item: with cursel_ 1, inserting at 1 moves it to 2. No selection, -1, is below every index and
  // stays unchanged.
  LRESULT insert(long index, const char* text) {
    if (index < 0) index = static_cast<long>(items_.size());
    if (index > static_cast<long>(items_.size())) return LB_ERR;
    ListItem it;
    it.text = text ? text : "";
    items_.insert(items_.begin() + index, std::move(it));
    if (cursel_ >= index) ++cursel_;
    return index;
  }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
      case LB_ADDSTRING: {
        long at = static_cast<long>(items_.size());
        // Goes before the first greater item, so an equal text lands after those already there.
        // This relies on the rows being in order, which LB_INSERTSTRING does not look at.
        if (style() & LBS_SORT)
          for (std::size_t i = 0; i < items_.size(); ++i)
            if (utf8CompareNoCase(items_[i].text, text ? text : "") > 0) {
              at = static_cast<long>(i);
              break;
            }
        return insert(at, text);
      }
      case LB_INSERTSTRING:
        return insert(static_cast<int>(wParam), text);
      case LB_DELETESTRING: {
        if (!valid(wParam)) return LB_ERR;
        const int index = static_cast<int>(wParam);
        items_.erase(items_.begin() + index);
        // Deleting the selected row leaves no selection; deleting one above it moves the index
        // down, so 3 becomes 2.
        if (cursel_ == index)
          cursel_ = -1;
        else if (cursel_ > index)
          --cursel_;
        if (caret_ >= static_cast<int>(items_.size())) caret_ = static_cast<int>(items_.size()) - 1;
        return static_cast<LRESULT>(items_.size());
      }
      case LB_RESETCONTENT:
        items_.clear();
        cursel_ = -1;
        caret_ = 0;
        topIndex_ = 0;
        return 0;
      case LB_GETCOUNT:
        return static_cast<LRESULT>(items_.size());
      case LB_GETCURSEL:
        // With multiple selection the answer is the caret row, whether or not that row is
        // selected. In a single-selection list -1 means none, the same value as LB_ERR.
        if (multiple()) return items_.empty() ? LB_ERR : caret_;
        return cursel_;
      case LB_SETCURSEL:
        if (multiple()) return LB_ERR;
        // An index out of range clears the selection just as -1 does. Both return LB_ERR, so that
        // answer does not mean the old selection was kept.
        if (static_cast<int>(wParam) == -1 || !valid(wParam)) {
          cursel_ = -1;
          return LB_ERR;
        }
        cursel_ = caret_ = static_cast<int>(wParam);
        return cursel_;
      case LB_GETSEL:
        if (!valid(wParam)) return LB_ERR;
        return multiple() ? items_[wParam].selected : (static_cast<int>(wParam) == cursel_);
      // Here wParam is the new state and lParam the row. Row -1 sets all rows at once and leaves
      // the caret alone.
      case LB_SETSEL: {
        if (!multiple()) return LB_ERR;
        const int index = static_cast<int>(lParam);
        if (index == -1) {
          for (auto& it : items_) it.selected = wParam != 0;
          return 0;
        }
        if (!valid(static_cast<WPARAM>(index))) return LB_ERR;
        items_[static_cast<std::size_t>(index)].selected = wParam != 0;
        caret_ = index;
        return 0;
      }
      case LB_SELITEMRANGE: {
        if (!multiple()) return LB_ERR;
        // Both ends are packed into 16 bits each, so they cannot name a row above 65535. The range
        // is inclusive and cut at the end of the list: 2 to 9 in a list of five changes rows 2, 3
        // and 4.
        const int first = LOWORD(static_cast<DWORD_PTR>(lParam)),
                  last = HIWORD(static_cast<DWORD_PTR>(lParam));
        for (int i = first; i <= last && i < static_cast<int>(items_.size()); ++i)
          items_[static_cast<std::size_t>(i)].selected = wParam != 0;
        return 0;
      }
      case LB_GETSELCOUNT: {
        if (!multiple()) return LB_ERR;
        LRESULT n = 0;
        for (const auto& it : items_) n += it.selected ? 1 : 0;
        return n;
      }
      case LB_GETSELITEMS: {
        if (!multiple()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        LRESULT n = 0;
        // Writes row numbers in ascending order and stops after wParam of them, the room the
        // caller says it has.
        for (std::size_t i = 0; i < items_.size() && n < static_cast<LRESULT>(wParam); ++i)
          if (items_[i].selected) {
            if (out) out[n] = static_cast<int>(i);
            ++n;
          }
        return n;
      }
      case LB_GETTEXT: {
        if (!valid(wParam)) return LB_ERR;
        const std::string& t = items_[wParam].text;
        // Copies the terminator too, so the caller's buffer needs one byte more than LB_GETTEXTLEN
        // reports. A null buffer just gets the length.
        if (auto* buffer = reinterpret_cast<char*>(lParam)) std::memcpy(buffer, t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
      }
      case LB_GETTEXTLEN:
        return valid(wParam) ? static_cast<LRESULT>(items_[wParam].text.size()) : LB_ERR;
      case LB_SETITEMDATA:
        if (!valid(wParam)) return LB_ERR;
        items_[wParam].data = static_cast<DWORD_PTR>(lParam);
        return 0;
      case LB_GETITEMDATA:
        return valid(wParam) ? static_cast<LRESULT>(items_[wParam].data) : LB_ERR;
      case LB_FINDSTRING:
        return find(wParam, text, false);
      case LB_FINDSTRINGEXACT:
        return find(wParam, text, true);
      case LB_SELECTSTRING: {
        if (multiple()) return LB_ERR;
        const LRESULT found = find(wParam, text, false);
        // Without a match the earlier selection stays.
        if (found != LB_ERR) cursel_ = caret_ = static_cast<int>(found);
        return found;
      }
      case LB_GETTOPINDEX:
        return topIndex_;
      case LB_SETTOPINDEX:
        if (!valid(wParam)) return LB_ERR;
        topIndex_ = static_cast<int>(wParam);
        return 0;
      case LB_GETCARETINDEX:
        return caret_;
      case LB_SETCARETINDEX:
        if (!valid(wParam)) return LB_ERR;
        caret_ = static_cast<int>(wParam);
        return 0;
      case LB_GETITEMHEIGHT:
        return itemHeight_;
      // One height serves all rows, so the row index in wParam is not used.
      case LB_SETITEMHEIGHT:
        itemHeight_ = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
      case LB_GETITEMRECT: {
        if (!valid(wParam)) return LB_ERR;
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
          RECT client;
          GetClientRect(hwnd(), &client);
          // Measured from the top visible row: with topIndex_ 2 and height 16, row 5 spans 48 to
          // 64, and row 1 lies above the client area at -16 to 0.
          const int top = (static_cast<int>(wParam) - topIndex_) * itemHeight_;
          *r = RECT{0, top, client.right, top + itemHeight_};
        }
        return 0;
      }
      // Focus notifications go out whether or not LBS_NOTIFY is set, unlike those for selection
      // and double clicks.
      case WM_SETFOCUS:
        notifyParent(LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        notifyParent(LBN_KILLFOCUS);
        return 0;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  std::vector<ListItem> items_;
  int cursel_ = -1;
  int caret_ = 0;
  int topIndex_ = 0;
  int itemHeight_ = 16;
};

}  // namespace

std::unique_ptr<NativeControl> newListBoxControl() { return std::make_unique<ListBoxControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
}

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int select) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(select)));
}
int CListBox::GetSel(int index) const {
  return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}
int CListBox::SetSel(int index, BOOL select) {
  // The state travels in wParam and the index in lParam, the reverse of most wrappers here.
  return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), index));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int maxItems, LPINT indexes) const {
  return static_cast<int>(
      SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(indexes)));
}
int CListBox::SelItemRange(BOOL select, int first, int last) {
  return static_cast<int>(SendMessage(LB_SELITEMRANGE, static_cast<WPARAM>(select),
                                      MAKELPARAM(static_cast<WORD>(first), static_cast<WORD>(last))));
}
int CListBox::GetText(int index, LPTSTR buffer) const {
  return static_cast<int>(
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  // Asking for the length first catches an invalid row, whose LB_ERR must not reach GetBuffer as a
  // size. GetBuffer adds room for the terminator that LB_GETTEXT writes.
  const int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  GetText(index, text.GetBuffer(length));
  text.ReleaseBuffer(length);
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}
int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CListBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::FindString(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
// Uses the same slot as SetItemData. The list never frees what the pointer refers to, so the
// caller must do so before deleting rows or resetting.
int CListBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
void* CListBox::GetItemDataPtr(int index) const {
  const LRESULT data = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index));
  // An invalid row gives a pointer of -1, not null, because null is what a row without data
  // returns.
  return data == LB_ERR ? reinterpret_cast<void*>(-1) : reinterpret_cast<void*>(data);
}
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
int CListBox::GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int index, BOOL scroll) {
  return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), scroll));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return static_cast<int>(
      SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
