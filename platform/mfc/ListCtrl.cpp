#include "platform/mfc/ListCtrl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Paint.h"
#include "platform/win/CodePage.h"
#include "platform/win/Keyboard.h"

namespace ov::mfc {

namespace {

constexpr int kHeaderHeight = 24;
constexpr int kRowHeight = 17;
// Private messages between a list and its header.
constexpr UINT kHeaderCount = WM_USER + 0x7F00;
constexpr UINT kHeaderRect = WM_USER + 0x7F01;

struct ListColumn {
  int format = LVCFMT_LEFT;
  int width = 0;
  std::string text;
  int subItem = 0;
  int image = 0;
};

struct ListRow {
  std::map<int, std::string> texts;  // by sub-item
  int image = 0;
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
};

void copyText(const std::string& text, LPTSTR buffer, int max) {
  if (!buffer || max <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(max) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

class ListViewControl : public NativeControl {
 public:
  bool userAction(const DialogAction& action, std::string& error) override {
    using Kind = DialogAction::Kind;
    if (action.kind == Kind::Click) {
      focusByUser();
      return true;
    }
    if (action.kind != Kind::Set && action.kind != Kind::Select && action.kind != Kind::DblClick &&
        action.kind != Kind::RClick)
      return NativeControl::userAction(action, error);
    int row = -1, column = 0;
    // "ROW:image" clicks the row's image rather than its text.
    std::string cell = action.value;
    const bool onImage = cell.size() > 6 && cell.compare(cell.size() - 6, 6, ":image") == 0;
    if (onImage) cell.resize(cell.size() - 6);
    if (!parseCell(cell, row, column) || (onImage && column != 0)) {
      error = "the list " + std::to_string(controlId()) + " has no row \"" + action.value + "\"";
      return false;
    }
    focusByUser();
    clickOnImage_ = onImage;
    if (action.kind == Kind::RClick) {
      // The right button selects the row alone, then asks for the context menu.
      const bool handled = click(row, column, false, NM_RCLICK);
      clickOnImage_ = false;
      if (!handled) requestContextMenu(activation(NM_RCLICK, row, column).ptAction);
      return true;
    }
    const bool adding = continuingSelection() && !(style() & LVS_SINGLESEL);
    if (action.kind == Kind::Select && !onImage)
      clickAsUser(row, column, adding);
    else
      click(row, column, adding);
    clickOnImage_ = false;
    if (action.kind == Kind::DblClick) {
      NMITEMACTIVATE n = activation(NM_DBLCLK, row, column);
      notifyParent(n.hdr);
      NMITEMACTIVATE a = activation(LVN_ITEMACTIVATE, row, column);
      notifyParent(a.hdr);
    }
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int count() const { return static_cast<int>(rows_.size()); }
  bool valid(long index) const { return index >= 0 && index < count(); }
  int headerHeight() const { return (style() & LVS_NOCOLUMNHEADER) ? 0 : kHeaderHeight; }
  int totalWidth() const {
    int w = 0;
    for (const auto& c : columns_) w += c.width;
    return w;
  }
  int columnLeft(int column) const {
    int x = -scrollX_;
    for (int i = 0; i < column && i < static_cast<int>(columns_.size()); ++i)
      x += columns_[static_cast<std::size_t>(i)].width;
    return x;
  }
  int rowTop(int index) const { return headerHeight() + (index - topIndex_) * kRowHeight; }
  RECT client() const {
    RECT r;
    GetClientRect(hwnd(), &r);
    return r;
  }
  int iconWidth() const { return smallImages_ ? kIconWidth : 0; }
  bool clickOnImage_ = false;  // the click being made hits the row's image

  // "#N", "#N:C" or the text of column 0.
  bool parseCell(const std::string& value, int& row, int& column) const {
    column = 0;
    if (!value.empty() && value[0] == '#') {
      const auto colon = value.find(':');
      row = parseRowReference(value.substr(0, colon));
      if (colon != std::string::npos) {
        char* end = nullptr;
        const long c = std::strtol(value.c_str() + colon + 1, &end, 10);
        if (*end != '\0' || c < 0 || c >= static_cast<long>(std::max<std::size_t>(columns_.size(), 1)))
          return false;
        column = static_cast<int>(c);
      }
      return valid(row);
    }
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count(); ++i) {
        const std::string& t = textOf(i, 0);
        if (pass == 0 ? t == value : equalsNoCase(t, value)) {
          row = i;
          return true;
        }
      }
    return false;
  }

  const std::string& textOf(int index, int subItem) const {
    static const std::string empty;
    const auto& texts = rows_[static_cast<std::size_t>(index)].texts;
    const auto it = texts.find(subItem);
    return it == texts.end() ? empty : it->second;
  }

  RECT cellRect(int index, int column) const {
    const int left = columnLeft(column);
    const int width =
        column < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(column)].width : 0;
    return RECT{left, rowTop(index), left + width, rowTop(index) + kRowHeight};
  }

  NMITEMACTIVATE activation(UINT code, int row, int column) const {
    NMITEMACTIVATE n;
    n.hdr.code = code;
    n.iItem = row;
    n.iSubItem = column;
    const RECT r = cellRect(row, column);
    n.ptAction = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (clickOnImage_ && iconWidth() > 0) n.ptAction.x = r.left + iconWidth() / 2;
    n.lParam = valid(row) ? rows_[static_cast<std::size_t>(row)].param : 0;
    return n;
  }

  // Changes an item's state with the two notifications; false when refused.
  bool changeState(int index, UINT state, UINT mask) {
    ListRow& row = rows_[static_cast<std::size_t>(index)];
    const UINT old = row.state;
    const UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    NMLISTVIEW n;
    n.hdr.code = LVN_ITEMCHANGING;
    n.iItem = index;
    n.uOldState = old;
    n.uNewState = now;
    n.uChanged = LVIF_STATE;
    n.lParam = row.param;
    if (notifyParent(n.hdr)) return false;
    rows_[static_cast<std::size_t>(index)].state = now;
    n.hdr.code = LVN_ITEMCHANGED;
    notifyParent(n.hdr);
    return true;
  }

  // A state change with the control's rules: one focused item; one
  // selected item in a single-selection list.
  bool setState(int index, UINT state, UINT mask) {
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
      for (int i = 0; i < count(); ++i)
        if (i != index && (rows_[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
          changeState(i, 0, LVIS_FOCUSED);
    if ((style() & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
      for (int i = 0; i < count(); ++i)
        if (i != index && (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
          changeState(i, 0, LVIS_SELECTED);
    return changeState(index, state, mask);
  }

  void notifyChanged(int index, UINT changed) {
    NMLISTVIEW n;
    n.hdr.code = LVN_ITEMCHANGED;
    n.iItem = index;
    n.uChanged = changed;
    n.uOldState = n.uNewState = rows_[static_cast<std::size_t>(index)].state;
    n.lParam = rows_[static_cast<std::size_t>(index)].param;
    notifyParent(n.hdr);
  }

  // Selects the row as a click does and notifies the parent with the code;
  // true when the parent handled the notification.
  bool click(int row, int column, bool adding, UINT code = NM_CLICK) {
    if (adding) {
      const bool selected = (rows_[static_cast<std::size_t>(row)].state & LVIS_SELECTED) != 0;
      setState(row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      for (int i = 0; i < count(); ++i)
        if (i != row && (rows_[static_cast<std::size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
          changeState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
      setState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    selectionMark_ = row;
    NMITEMACTIVATE n = activation(code, row, column);
    return notifyParent(n.hdr) != 0;
  }

  // A click with Shift held marks the rows from the selection mark to the
  // clicked one and only those; the mark stays where it was.
  void clickRange(int row, int column) {
    const int from = std::min(selectionMark_, row), to = std::max(selectionMark_, row);
    for (int i = 0; i < count(); ++i) {
      const bool inside = i >= from && i <= to;
      if (i != row) changeState(i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    setState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMITEMACTIVATE n = activation(NM_CLICK, row, column);
    notifyParent(n.hdr);
  }

  // A script's click on a cell arrives as the user's: the button goes down
  // and up at the cell's centre, sent to the window so that a class-library
  // subclass sees it, with Ctrl held when it adds to the selection. A cell
  // the mouse cannot reach (scrolled out sideways) is clicked directly.
  void clickAsUser(int row, int column, bool adding) {
    ensureVisible(row, false);
    const RECT r = cellRect(row, column);
    LVHITTESTINFO info;
    info.pt = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    hitTest(info, true);
    if (info.iItem != row || info.iSubItem != column) {
      click(row, column, adding);
      return;
    }
    const LPARAM at = MAKELPARAM(static_cast<WORD>(info.pt.x), static_cast<WORD>(info.pt.y));
    const HWND self = hwnd();
    ov::setKeysHeld(adding, false);
    SendMessage(self, WM_LBUTTONDOWN, MK_LBUTTON | (adding ? MK_CONTROL : 0), at);
    if (IsWindow(self)) SendMessage(self, WM_LBUTTONUP, adding ? MK_CONTROL : 0, at);
    ov::setKeysHeld(false, false);
  }

  int insertRow(const LVITEM& item) {
    int index = std::clamp(item.iItem, 0, count());
    const std::string text =
        (item.mask & LVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK ? item.pszText : "";
    if (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
      const bool down = (style() & LVS_SORTDESCENDING) != 0;
      index = count();
      for (int i = 0; i < count(); ++i) {
        const int c = utf8CompareNoCase(textOf(i, 0), text);
        if (down ? c < 0 : c > 0) {
          index = i;
          break;
        }
      }
    }
    ListRow row;
    row.texts[0] = text;
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_PARAM) row.param = item.lParam;
    if (item.mask & LVIF_INDENT) row.indent = item.iIndent;
    const UINT state = (item.mask & LVIF_STATE) ? (item.state & item.stateMask) : 0;
    rows_.insert(rows_.begin() + index, row);
    if (selectionMark_ >= index) ++selectionMark_;
    // The new item's state follows the control's rules without notifications of its own.
    if (state & LVIS_FOCUSED)
      for (int i = 0; i < count(); ++i)
        if (i != index && (rows_[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
          changeState(i, 0, LVIS_FOCUSED);
    if ((style() & LVS_SINGLESEL) && (state & LVIS_SELECTED))
      for (int i = 0; i < count(); ++i)
        if (i != index && (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
          changeState(i, 0, LVIS_SELECTED);
    rows_[static_cast<std::size_t>(index)].state = state;
    NMLISTVIEW n;
    n.hdr.code = LVN_INSERTITEM;
    n.iItem = index;
    notifyParent(n.hdr);
    invalidate();
    return index;
  }

  bool deleteRow(int index) {
    if (!valid(index)) return false;
    NMLISTVIEW n;
    n.hdr.code = LVN_DELETEITEM;
    n.iItem = index;
    n.lParam = rows_[static_cast<std::size_t>(index)].param;
    notifyParent(n.hdr);
    if (!valid(index)) return false;
    rows_.erase(rows_.begin() + index);
    if (selectionMark_ == index)
      selectionMark_ = -1;
    else if (selectionMark_ > index)
      --selectionMark_;
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, count() - 1));
    invalidate();
    return true;
  }

  bool getItem(LVITEM& item) const {
    if (!valid(item.iItem)) return false;
    const ListRow& row = rows_[static_cast<std::size_t>(item.iItem)];
    if (item.mask & LVIF_TEXT) copyText(textOf(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
    if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
    if (item.mask & LVIF_PARAM) item.lParam = row.param;
    if (item.mask & LVIF_INDENT) item.iIndent = row.indent;
    return true;
  }

  bool setItem(const LVITEM& item) {
    if (!valid(item.iItem)) return false;
    ListRow& row = rows_[static_cast<std::size_t>(item.iItem)];
    UINT changed = 0;
    if (item.mask & LVIF_TEXT) {
      row.texts[item.iSubItem] = item.pszText && item.pszText != LPSTR_TEXTCALLBACK ? item.pszText : "";
      changed |= LVIF_TEXT;
    }
    if (item.mask & LVIF_IMAGE) row.image = item.iImage, changed |= LVIF_IMAGE;
    if (item.mask & LVIF_PARAM) row.param = item.lParam, changed |= LVIF_PARAM;
    if (item.mask & LVIF_INDENT) row.indent = item.iIndent;
    if (changed) notifyChanged(item.iItem, changed);
    if (item.mask & LVIF_STATE) setState(item.iItem, item.state, item.stateMask);
    invalidate();
    return true;
  }

  int nextItem(long start, UINT flags) const {
    if (flags & LVNI_ABOVE) return start > 0 && start - 1 < count() ? static_cast<int>(start - 1) : -1;
    if (flags & LVNI_BELOW) return start + 1 < count() ? static_cast<int>(start + 1) : -1;
    for (long i = start < 0 ? 0 : start + 1; i < count(); ++i) {
      const UINT s = rows_[static_cast<std::size_t>(i)].state;
      if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
      if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
      return static_cast<int>(i);
    }
    return -1;
  }

  bool itemRect(int index, RECT& r, int code) const {
    if (!valid(index)) return false;
    const int top = rowTop(index);
    const int left = -scrollX_;
    const int firstRight = columnLeft(1);
    switch (code) {
      case LVIR_ICON:
        r = RECT{left, top, left + iconWidth(), top + kRowHeight};
        break;
      case LVIR_LABEL:
        r = RECT{left + iconWidth(), top, firstRight, top + kRowHeight};
        break;
      case LVIR_SELECTBOUNDS:
        r = (extended_ & LVS_EX_FULLROWSELECT) ? RECT{left, top, left + totalWidth(), top + kRowHeight}
                                               : RECT{left, top, firstRight, top + kRowHeight};
        break;
      default:
        r = RECT{left, top, left + totalWidth(), top + kRowHeight};
        break;
    }
    return true;
  }

  bool subItemRect(int index, int subItem, int code, RECT& r) const {
    if (!valid(index) || subItem < 0 || subItem >= std::max(1, static_cast<int>(columns_.size())))
      return false;
    if (subItem == 0) return itemRect(index, r, code);
    r = cellRect(index, subItem);
    if (code == LVIR_ICON) r.right = r.left;  // sub-items show no image here
    return true;
  }

  // The row and column under a point (client coordinates).
  void hitTest(LVHITTESTINFO& info, bool subItems) const {
    info.iItem = -1;
    info.iSubItem = 0;
    info.flags = 0;
    const RECT c = client();
    const POINT p = info.pt;
    if (p.y < headerHeight() || p.y < 0) {
      info.flags = LVHT_ABOVE;
      return;
    }
    if (p.y >= c.bottom) info.flags |= LVHT_BELOW;
    if (p.x < 0) info.flags |= LVHT_TOLEFT;
    if (p.x >= c.right) info.flags |= LVHT_TORIGHT;
    if (info.flags) return;
    const int row = topIndex_ + (p.y - headerHeight()) / kRowHeight;
    int column = -1;
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
      if (p.x >= columnLeft(i) && p.x < columnLeft(i + 1)) column = i;
    if (!valid(row) || column < 0) {
      info.flags = LVHT_NOWHERE;
      return;
    }
    const bool onIcon = column == 0 && p.x < -scrollX_ + iconWidth();
    if (column > 0 && !subItems && !(extended_ & LVS_EX_FULLROWSELECT)) {
      info.flags = LVHT_NOWHERE;
      return;
    }
    info.iItem = row;
    info.iSubItem = subItems ? column : 0;
    info.flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }

  void invalidate() { extrasOf(hwnd()).needsPaint = true; }

  void ensureVisible(int index, bool partialOk) {
    const int perPage = countPerPage();
    if (index < topIndex_)
      topIndex_ = index;
    else if (index >= topIndex_ + perPage)
      topIndex_ = std::max(0, index - perPage + 1);
    (void)partialOk;
  }

  int countPerPage() const { return std::max(1, (client().bottom - headerHeight()) / kRowHeight); }

  void scroll(int dx, int dy) {
    const int maxX = std::max(0, totalWidth() - client().right);
    scrollX_ = std::clamp(scrollX_ + dx, 0, maxX);
    const int rows = dy / kRowHeight;
    topIndex_ = std::clamp(topIndex_ + rows, 0, std::max(0, count() - countPerPage()));
  }

  void endLabelEdit(bool cancel) {
    if (!editRow_.has_value()) return;
    const int row = *editRow_;
    editRow_.reset();
    std::string text = GetWindowTextString(edit_);
    NMLVDISPINFO n;
    n.hdr.code = LVN_ENDLABELEDIT;
    n.item.mask = LVIF_TEXT;
    n.item.iItem = row;
    n.item.pszText = cancel ? nullptr : text.data();
    n.item.cchTextMax = static_cast<int>(text.size());
    const HWND edit = edit_;
    edit_ = nullptr;
    if (notifyParent(n.hdr) && !cancel && valid(row)) rows_[static_cast<std::size_t>(row)].texts[0] = text;
    if (IsWindow(edit)) PostMessage(edit, WM_CLOSE, 0, 0);
  }

  void paint() {
    if (!(style() & LVS_OWNERDRAWFIXED)) return;
    const int last = std::min(count(), topIndex_ + countPerPage() + 1);
    for (int i = topIndex_; i < last; ++i) {
      RECT r;
      itemRect(i, r, LVIR_BOUNDS);
      UINT s = 0;
      if (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED) s |= ODS_SELECTED;
      if ((rows_[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) && GetFocus() == hwnd()) s |= ODS_FOCUS;
      paintOwnerDrawn(hwnd(), ODT_LISTVIEW, ODA_DRAWENTIRE, s, static_cast<UINT>(i),
                      static_cast<ULONG_PTR>(rows_[static_cast<std::size_t>(i)].param), &r);
    }
  }

  std::vector<ListColumn> columns_;
  std::vector<ListRow> rows_;
  DWORD extended_ = 0;
  LPARAM images_[3] = {0, 0, 0};
  bool smallImages_ = false;
  int topIndex_ = 0;
  int scrollX_ = 0;
  int selectionMark_ = -1;
  HWND header_ = nullptr;
  HWND edit_ = nullptr;
  std::optional<int> editRow_;
  COLORREF colors_[3] = {0xFFFFFF, 0, 0xFFFFFF};
};

// The column header of a list: answers from its list's columns.
class HeaderControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == HDM_GETITEMCOUNT) return SendMessage(GetParent(hwnd()), kHeaderCount, 0, 0);
    if (message == HDM_GETITEMRECT) return SendMessage(GetParent(hwnd()), kHeaderRect, wParam, lParam);
    return NativeControl::handle(message, wParam, lParam);
  }
};

LRESULT ListViewControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
  const long index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = NativeControl::handle(message, wParam, lParam);
      if (!(style() & LVS_NOCOLUMNHEADER)) {
        RECT c;
        GetClientRect(hwnd(), &c);
        header_ = createControlWindow("SysHeader32", "", WS_CHILD | WS_VISIBLE,
                                      RECT{0, 0, c.right, kHeaderHeight}, hwnd(), 0);
      }
      return r;
    }
    case kHeaderCount:
      return static_cast<LRESULT>(columns_.size());
    case kHeaderRect: {
      if (index < 0 || index >= static_cast<long>(columns_.size()) || !lParam) return FALSE;
      const int left = columnLeft(static_cast<int>(index));
      *reinterpret_cast<RECT*>(lParam) =
          RECT{left, 0, left + columns_[static_cast<std::size_t>(index)].width, headerHeight()};
      return TRUE;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(header_);
    case LVM_INSERTCOLUMN: {
      if (!column) return -1;
      ListColumn c;
      if (column->mask & LVCF_FMT) c.format = column->fmt;
      if (column->mask & LVCF_WIDTH) c.width = column->cx;
      if ((column->mask & LVCF_TEXT) && column->pszText) c.text = column->pszText;
      if (column->mask & LVCF_IMAGE) c.image = column->iImage;
      const long at = std::clamp<long>(index, 0, static_cast<long>(columns_.size()));
      c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : static_cast<int>(at);
      columns_.insert(columns_.begin() + at, c);
      invalidate();
      return at;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<long>(columns_.size())) return FALSE;
      columns_.erase(columns_.begin() + index);
      return TRUE;
    case LVM_GETCOLUMN: {
      if (!column || index < 0 || index >= static_cast<long>(columns_.size())) return FALSE;
      const ListColumn& c = columns_[static_cast<std::size_t>(index)];
      if (column->mask & LVCF_FMT) column->fmt = c.format;
      if (column->mask & LVCF_WIDTH) column->cx = c.width;
      if (column->mask & LVCF_TEXT) copyText(c.text, column->pszText, column->cchTextMax);
      if (column->mask & LVCF_SUBITEM) column->iSubItem = c.subItem;
      if (column->mask & LVCF_IMAGE) column->iImage = c.image;
      if (column->mask & LVCF_ORDER) column->iOrder = static_cast<int>(index);
      return TRUE;
    }
    case LVM_SETCOLUMN: {
      if (!column || index < 0 || index >= static_cast<long>(columns_.size())) return FALSE;
      ListColumn& c = columns_[static_cast<std::size_t>(index)];
      if (column->mask & LVCF_FMT) c.format = column->fmt;
      if (column->mask & LVCF_WIDTH) c.width = column->cx;
      if ((column->mask & LVCF_TEXT) && column->pszText) c.text = column->pszText;
      if (column->mask & LVCF_IMAGE) c.image = column->iImage;
      invalidate();
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < static_cast<long>(columns_.size())
                 ? columns_[static_cast<std::size_t>(index)].width
                 : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= static_cast<long>(columns_.size())) return FALSE;
      ListColumn& c = columns_[static_cast<std::size_t>(index)];
      int width = static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        std::size_t widest = width == LVSCW_AUTOSIZE_USEHEADER ? c.text.size() : 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, textOf(i, c.subItem).size());
        width = static_cast<int>(widest) * kCharWidth + 12;
      }
      c.width = width;
      invalidate();
      return TRUE;
    }
    case LVM_GETITEMCOUNT:
      return count();
    case LVM_INSERTITEM:
      return item ? insertRow(*item) : -1;
    case LVM_DELETEITEM:
      return deleteRow(static_cast<int>(index)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW n;
      n.hdr.code = LVN_DELETEALLITEMS;
      n.iItem = -1;
      const bool quiet = notifyParent(n.hdr) != 0;
      if (!quiet)
        for (int i = 0; i < count(); ++i) {
          NMLISTVIEW d;
          d.hdr.code = LVN_DELETEITEM;
          d.iItem = i;
          d.lParam = rows_[static_cast<std::size_t>(i)].param;
          notifyParent(d.hdr);
        }
      rows_.clear();
      topIndex_ = 0;
      selectionMark_ = -1;
      invalidate();
      return TRUE;
    }
    case LVM_GETITEM:
      return item && getItem(*item) ? TRUE : FALSE;
    case LVM_SETITEM:
      return item && setItem(*item) ? TRUE : FALSE;
    case LVM_GETITEMTEXT: {
      if (!item || !valid(index)) return 0;
      const std::string& t = textOf(static_cast<int>(index), item->iSubItem);
      copyText(t, item->pszText, item->cchTextMax);
      return static_cast<LRESULT>(
          std::min<std::size_t>(t.size(), item->cchTextMax > 0 ? item->cchTextMax - 1 : 0));
    }
    case LVM_SETITEMTEXT: {
      if (!item || !valid(index)) return FALSE;
      LVITEM set = *item;
      set.mask = LVIF_TEXT;
      set.iItem = static_cast<int>(index);
      return setItem(set) ? TRUE : FALSE;
    }
    case LVM_SETITEMSTATE: {
      if (!item) return FALSE;
      if (index == -1) {
        for (int i = 0; i < count(); ++i) changeState(i, item->state, item->stateMask);
        return TRUE;
      }
      return valid(index) && setState(static_cast<int>(index), item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return valid(index) ? static_cast<LRESULT>(rows_[static_cast<std::size_t>(index)].state &
                                                 static_cast<UINT>(lParam))
                          : 0;
    case LVM_GETNEXTITEM:
      return nextItem(index, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT: {
      LRESULT n = 0;
      for (const auto& r : rows_) n += (r.state & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = extended_;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
      invalidate();
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return extended_;
    case LVM_SETIMAGELIST: {
      if (wParam > 2) return 0;
      const LPARAM old = images_[wParam];
      images_[wParam] = lParam;
      smallImages_ = images_[LVSIL_SMALL] != 0;
      return old;
    }
    case LVM_GETIMAGELIST:
      return wParam <= 2 ? images_[wParam] : 0;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      return r && itemRect(static_cast<int>(index), *r, r->left) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      return r && subItemRect(static_cast<int>(index), r->top, r->left, *r) ? TRUE : FALSE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      hitTest(*info, message == LVM_SUBITEMHITTEST);
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
      if (!valid(index)) return FALSE;
      ensureVisible(static_cast<int>(index), lParam != 0);
      return TRUE;
    case LVM_SCROLL:
      scroll(static_cast<int>(static_cast<long>(wParam)), static_cast<int>(lParam));
      return TRUE;
    case LVM_GETTOPINDEX:
      return topIndex_;
    case LVM_GETCOUNTPERPAGE:
      return countPerPage();
    case LVM_GETSTRINGWIDTH:
      return lParam ? static_cast<LRESULT>(std::strlen(reinterpret_cast<const char*>(lParam))) * kCharWidth
                    : 0;
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      std::stable_sort(rows_.begin(), rows_.end(), [&](const ListRow& a, const ListRow& b) {
        return compare(a.param, b.param, static_cast<LPARAM>(wParam)) < 0;
      });
      invalidate();
      return TRUE;
    }
    case LVM_FINDITEM: {
      const auto* info = reinterpret_cast<const LVFINDINFO*>(lParam);
      if (!info || rows_.empty()) return -1;
      const long n = count();
      const long first = index < 0 ? 0 : index + 1;
      const long span = (info->flags & LVFI_WRAP) ? n : n - first;
      for (long k = 0; k < span; ++k) {
        const long i = (first + k) % n;
        const ListRow& r = rows_[static_cast<std::size_t>(i)];
        if (info->flags & LVFI_PARAM) {
          if (r.param == info->lParam) return i;
          continue;
        }
        const std::string wanted = info->psz ? info->psz : "";
        const std::string& t = textOf(static_cast<int>(i), 0);
        if ((info->flags & LVFI_PARTIAL) ? startsWithNoCase(t, wanted) : equalsNoCase(t, wanted)) return i;
      }
      return -1;
    }
    case LVM_EDITLABEL: {
      if (edit_) endLabelEdit(false);
      if (index == -1 || !valid(index)) return 0;
      NMLVDISPINFO n;
      n.hdr.code = LVN_BEGINLABELEDIT;
      n.item.iItem = static_cast<int>(index);
      n.item.mask = LVIF_TEXT;
      std::string text = textOf(static_cast<int>(index), 0);
      n.item.pszText = text.data();
      if (notifyParent(n.hdr)) return 0;
      RECT r;
      itemRect(static_cast<int>(index), r, LVIR_LABEL);
      edit_ = createControlWindow("Edit", text.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, hwnd(), 1);
      editRow_ = static_cast<int>(index);
      SetFocus(edit_);
      SendMessage(edit_, EM_SETSEL, 0, -1);
      return reinterpret_cast<LRESULT>(edit_);
    }
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(edit_);
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == edit_ && HIWORD(wParam) == EN_KILLFOCUS) endLabelEdit(false);
      return 0;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
      colors_[message == LVM_SETBKCOLOR ? 0 : (message == LVM_SETTEXTCOLOR ? 1 : 2)] =
          static_cast<COLORREF>(lParam);
      return TRUE;
    case LVM_GETBKCOLOR:
      return colors_[0];
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
      invalidate();
      return TRUE;
    case LVM_SETITEMCOUNT:
      return TRUE;
    case LVM_GETSELECTIONMARK:
      return selectionMark_;
    case LVM_SETSELECTIONMARK: {
      const int old = selectionMark_;
      selectionMark_ = static_cast<int>(lParam);
      return old;
    }
    case WM_SETFOCUS: {
      NMHDR h;
      h.code = NM_SETFOCUS;
      notifyParent(h);
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR h;
      h.code = NM_KILLFOCUS;
      notifyParent(h);
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN k;
      k.hdr.code = LVN_KEYDOWN;
      k.wVKey = static_cast<WORD>(wParam);
      notifyParent(k.hdr);
      const int focused = nextItem(-1, LVNI_FOCUSED);
      int target = -1;
      if (wParam == VK_DOWN)
        target = focused < 0 ? 0 : std::min(focused + 1, count() - 1);
      else if (wParam == VK_UP)
        target = focused < 0 ? 0 : std::max(focused - 1, 0);
      else if (wParam == VK_HOME)
        target = 0;
      else if (wParam == VK_END)
        target = count() - 1;
      if (target >= 0 && valid(target) && target != focused) {
        for (int i = 0; i < count(); ++i)
          if (i != target && (rows_[static_cast<std::size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
            changeState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        setState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ensureVisible(target, false);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      LVHITTESTINFO info;
      info.pt = POINT{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                      static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
      hitTest(info, true);
      focusByUser();
      if (info.iItem < 0) return 0;
      const bool multiple = !(style() & LVS_SINGLESEL);
      if (message == WM_LBUTTONDOWN && (wParam & MK_SHIFT) && multiple && valid(selectionMark_))
        clickRange(info.iItem, info.iSubItem);
      else
        click(info.iItem, info.iSubItem, (wParam & MK_CONTROL) != 0 && multiple);
      if (message == WM_LBUTTONDBLCLK) {
        NMITEMACTIVATE n = activation(NM_DBLCLK, info.iItem, info.iSubItem);
        notifyParent(n.hdr);
      }
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      return 0;
    case WM_PAINT:
      paint();
      return 0;
    default:
      break;
  }
  return NativeControl::handle(message, wParam, lParam);
}

}  // namespace

std::unique_ptr<NativeControl> newListViewControl() { return std::make_unique<ListViewControl>(); }
std::unique_ptr<NativeControl> newHeaderControl() { return std::make_unique<HeaderControl>(); }

}  // namespace ov::mfc

// ---- CHeaderCtrl ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(
      SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

// ---- CListCtrl ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
  LVCOLUMN c;
  c.mask = LVCF_FMT | LVCF_TEXT;
  c.fmt = format;
  std::string text = heading ? heading : "";
  c.pszText = text.data();
  if (width != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = width;
  }
  if (subItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = subItem;
  }
  return InsertColumn(column, &c);
}

BOOL CListCtrl::DeleteColumn(int column) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
  return static_cast<BOOL>(
      SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
}
BOOL CListCtrl::SetColumn(int column, const LVCOLUMN* info) {
  return static_cast<BOOL>(
      SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::GetColumnWidth(int column) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return static_cast<BOOL>(
      SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(static_cast<WORD>(width), 0)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}
int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image,
                          LPARAM lParam) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  std::string t = text ? text : "";
  item.pszText = t.data();
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* item) const {
  return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItem(const LVITEM* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state,
                        UINT stateMask, LPARAM lParam) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  std::string t = text ? text : "";
  item.pszText = t.data();
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Grow the buffer until the text fits, as the class library does.
  for (int size = 256;; size *= 2) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int n = GetItemText(index, subItem, buffer.data(), size);
    if (n < size - 1) return CString(buffer.c_str());
  }
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int length) const {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = length;
  return static_cast<int>(
      SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  LVITEM item;
  item.iSubItem = subItem;
  std::string t = text ? text : "";
  item.pszText = t.data();
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return SetItemState(index, &item);
}
BOOL CListCtrl::SetItemState(int index, LVITEM* item) {
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}
int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
  return static_cast<int>(
      SendMessage(LVM_FINDITEM, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::GetNextItem(int start, int flags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(GetNextItem(-1, LVNI_SELECTED) + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  const int index = static_cast<int>(reinterpret_cast<std::intptr_t>(position)) - 1;
  position = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(GetNextItem(index, LVNI_SELECTED) + 1));
  return index;
}
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int index) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(
      SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
  rect.top = subItem;
  rect.left = code;
  return static_cast<BOOL>(
      SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
}
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  const int index = HitTest(&info);
  if (flags) *flags = info.flags;
  return index;
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO info) {
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
}
BOOL CListCtrl::Scroll(CSize size) {
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
int CListCtrl::GetStringWidth(LPCTSTR text) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text)));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
}
DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}
CImageList* CListCtrl::SetImageList(CImageList* images, int kind) {
  const auto old = SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                               reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CListCtrl::GetImageList(int kind) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}
BOOL CListCtrl::SetBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, color));
}
BOOL CListCtrl::SetTextColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, color));
}
BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, color));
}
BOOL CListCtrl::RedrawItems(int first, int last) {
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
}
BOOL CListCtrl::Update(int index) {
  return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index)));
}
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
}
CEdit* CListCtrl::EditLabel(int index) {
  return static_cast<CEdit*>(
      CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(index)))));
}
CEdit* CListCtrl::GetEditControl() const {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}
