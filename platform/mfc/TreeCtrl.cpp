#include "platform/mfc/TreeCtrl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/ImageList.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

constexpr int kIndent = 19;

struct TreeNode {
  std::string text;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  LPARAM param = 0;
  int children = 0;  // the cChildren flag; the real children are in `kids`
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> kids;
};

class TreeViewControl : public NativeControl {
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
    const HTREEITEM item = itemFor(action.value);
    if (!item) {
      error = "the tree " + std::to_string(controlId()) + " has no item \"" + action.value + "\"";
      return false;
    }
    focusByUser();
    if (action.kind == Kind::RClick) {
      // The right button selects nothing itself; the parent's menu handler
      // finds the item under the mouse.
      ensureVisible(item);
      RECT text;
      itemRect(item, true, text);
      NMHDR rclick;
      rclick.code = NM_RCLICK;
      if (!notifyParent(rclick))
        requestContextMenu(POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2});
      return true;
    }
    select(item, TVC_BYMOUSE);
    ensureVisible(item);
    NMHDR click;
    click.code = NM_CLICK;
    notifyParent(click);
    if (action.kind == Kind::DblClick) {
      NMHDR dbl;
      dbl.code = NM_DBLCLK;
      if (!notifyParent(dbl)) expand(item, TVE_TOGGLE, true);
    }
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TreeNode* node(HTREEITEM item) {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
  }
  const TreeNode* node(HTREEITEM item) const {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
  }
  bool isRoot(HTREEITEM item) const { return item == nullptr || item == TVI_ROOT; }
  std::vector<HTREEITEM>& kidsOf(HTREEITEM parent) { return isRoot(parent) ? roots_ : node(parent)->kids; }
  const std::vector<HTREEITEM>& kidsOf(HTREEITEM parent) const {
    return isRoot(parent) ? roots_ : node(parent)->kids;
  }

  // Every item in display order (collapsed children included, or not).
  void walk(const std::vector<HTREEITEM>& level, bool visibleOnly, std::vector<HTREEITEM>& out) const {
    for (HTREEITEM h : level) {
      out.push_back(h);
      const TreeNode* n = node(h);
      if (!visibleOnly || (n->state & TVIS_EXPANDED)) walk(n->kids, visibleOnly, out);
    }
  }
  std::vector<HTREEITEM> order(bool visibleOnly) const {
    std::vector<HTREEITEM> out;
    walk(roots_, visibleOnly, out);
    return out;
  }
  int level(HTREEITEM item) const {
    int n = 0;
    for (const TreeNode* p = node(item); p && p->parent; p = node(p->parent)) ++n;
    return n;
  }

  HTREEITEM itemFor(const std::string& value) const {
    const int row = parseRowReference(value);
    if (row >= 0) {
      const auto all = order(false);
      return row < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(row)] : nullptr;
    }
    // A path of texts, each level matched exactly first, then ignoring case.
    HTREEITEM parent = TVI_ROOT;
    std::size_t pos = 0;
    while (pos <= value.size()) {
      const std::size_t slash = std::min(value.find('/', pos), value.size());
      const std::string part = value.substr(pos, slash - pos);
      HTREEITEM found = nullptr;
      for (int pass = 0; pass < 2 && !found; ++pass)
        for (HTREEITEM h : kidsOf(parent))
          if (pass == 0 ? node(h)->text == part : equalsNoCase(node(h)->text, part)) {
            found = h;
            break;
          }
      if (!found) return nullptr;
      parent = found;
      pos = slash + 1;
    }
    return isRoot(parent) ? nullptr : parent;
  }

  void fill(TVITEM& out, HTREEITEM item) const {
    const TreeNode* n = node(item);
    out.hItem = item;
    if (!n) return;
    out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    out.state = n->state;
    out.stateMask = 0xFFFFFFFF;
    out.iImage = n->image;
    out.iSelectedImage = n->selectedImage;
    out.lParam = n->param;
  }

  bool select(HTREEITEM item, UINT action) {
    if (item == caret_) return true;
    NMTREEVIEW n;
    n.hdr.code = TVN_SELCHANGING;
    n.action = action;
    fill(n.itemOld, caret_);
    fill(n.itemNew, item);
    if (notifyParent(n.hdr)) return false;
    if (TreeNode* old = node(caret_)) old->state &= ~TVIS_SELECTED;
    caret_ = item;
    if (TreeNode* now = node(item)) now->state |= TVIS_SELECTED;
    n.hdr.code = TVN_SELCHANGED;
    fill(n.itemNew, item);
    notifyParent(n.hdr);
    extrasOf(hwnd()).needsPaint = true;
    return true;
  }

  bool expand(HTREEITEM item, UINT code, bool notify) {
    TreeNode* n = node(item);
    if (!n) return false;
    const bool open = (n->state & TVIS_EXPANDED) != 0;
    const UINT action = code & 3;
    const bool wantOpen = action == TVE_EXPAND ? true : (action == TVE_COLLAPSE ? false : !open);
    if (wantOpen == open) return false;
    NMTREEVIEW nm;
    nm.action = wantOpen ? TVE_EXPAND : TVE_COLLAPSE;
    fill(nm.itemNew, item);
    if (notify) {
      nm.hdr.code = TVN_ITEMEXPANDING;
      if (notifyParent(nm.hdr)) return false;
    }
    if (!(n = node(item))) return false;
    n->state = wantOpen ? (n->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (n->state & ~TVIS_EXPANDED);
    if (notify) {
      nm.hdr.code = TVN_ITEMEXPANDED;
      fill(nm.itemNew, item);
      notifyParent(nm.hdr);
    }
    extrasOf(hwnd()).needsPaint = true;
    return true;
  }

  void ensureVisible(HTREEITEM item) {
    for (TreeNode* n = node(item); n && n->parent; n = node(n->parent))
      if (TreeNode* p = node(n->parent)) p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    const auto visible = order(true);
    const int at = static_cast<int>(std::find(visible.begin(), visible.end(), item) - visible.begin());
    const int perPage = std::max(1, static_cast<int>(clientHeight() / itemHeight_));
    if (at < top_)
      top_ = at;
    else if (at >= top_ + perPage)
      top_ = at - perPage + 1;
  }

  int clientHeight() const {
    RECT r;
    GetClientRect(hwnd(), &r);
    return r.bottom;
  }

  void remove(HTREEITEM item) {
    TreeNode* n = node(item);
    if (!n) return;
    const std::vector<HTREEITEM> kids = n->kids;
    for (HTREEITEM k : kids) remove(k);
    NMTREEVIEW nm;
    nm.hdr.code = TVN_DELETEITEM;
    fill(nm.itemOld, item);
    notifyParent(nm.hdr);
    if (!(n = node(item))) return;
    auto& siblings = kidsOf(n->parent ? n->parent : TVI_ROOT);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    if (caret_ == item) caret_ = nullptr;
    if (dropHilite_ == item) dropHilite_ = nullptr;
    nodes_.erase(item);
  }

  void sortLevel(std::vector<HTREEITEM>& level, bool recurse, const TVSORTCB* callback) {
    std::stable_sort(level.begin(), level.end(), [&](HTREEITEM a, HTREEITEM b) {
      if (callback) return callback->lpfnCompare(node(a)->param, node(b)->param, callback->lParam) < 0;
      return utf8CompareNoCase(node(a)->text, node(b)->text) < 0;
    });
    if (recurse)
      for (HTREEITEM h : level) sortLevel(node(h)->kids, true, callback);
  }

  bool itemRect(HTREEITEM item, bool textOnly, RECT& r) const {
    const auto visible = order(true);
    const auto it = std::find(visible.begin(), visible.end(), item);
    if (it == visible.end()) return false;
    const int row = static_cast<int>(it - visible.begin()) - top_;
    RECT client;
    GetClientRect(hwnd(), &client);
    r = RECT{0, row * itemHeight_, client.right, (row + 1) * itemHeight_};
    if (textOnly) {
      const int hasButtons = (style() & (TVS_HASBUTTONS | TVS_LINESATROOT)) ? 1 : 0;
      r.left = (level(item) + hasButtons) * kIndent + (images_[TVSIL_NORMAL] ? kIconWidth + 3 : 0);
      r.right = r.left + static_cast<LONG>(node(item)->text.size()) * kCharWidth + 4;
    }
    return true;
  }

  std::map<HTREEITEM, TreeNode> nodes_;
  std::vector<HTREEITEM> roots_;
  HTREEITEM caret_ = nullptr;
  HTREEITEM dropHilite_ = nullptr;
  std::uintptr_t nextHandle_ = 0x1000;
  LPARAM images_[3] = {0, 0, 0};
  int itemHeight_ = 16;
  int top_ = 0;
};

LRESULT TreeViewControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tvi = reinterpret_cast<TVITEM*>(lParam);
  const auto target = reinterpret_cast<HTREEITEM>(lParam);
  switch (message) {
    case TVM_INSERTITEM: {
      const auto* insert = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
      if (!insert) return 0;
      HTREEITEM parent = isRoot(insert->hParent) ? TVI_ROOT : insert->hParent;
      if (!isRoot(parent) && !node(parent)) return 0;
      TreeNode n;
      const TVITEM& item = insert->item;
      if ((item.mask & TVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK)
        n.text = item.pszText;
      if (item.mask & TVIF_IMAGE) n.image = item.iImage;
      if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
      if (item.mask & TVIF_STATE) n.state = item.state & item.stateMask;
      if (item.mask & TVIF_PARAM) n.param = item.lParam;
      if (item.mask & TVIF_CHILDREN) n.children = item.cChildren;
      n.parent = isRoot(parent) ? nullptr : parent;
      const auto handle = reinterpret_cast<HTREEITEM>(nextHandle_);
      nextHandle_ += 0x10;
      std::vector<HTREEITEM>& level = kidsOf(parent);
      auto at = level.end();
      if (insert->hInsertAfter == TVI_FIRST) {
        at = level.begin();
      } else if (insert->hInsertAfter == TVI_SORT) {
        at = std::find_if(level.begin(), level.end(),
                          [&](HTREEITEM h) { return utf8CompareNoCase(node(h)->text, n.text) > 0; });
      } else if (insert->hInsertAfter != TVI_LAST) {
        const auto after = std::find(level.begin(), level.end(), insert->hInsertAfter);
        if (after != level.end()) at = after + 1;
      }
      level.insert(at, handle);
      nodes_.emplace(handle, std::move(n));
      extrasOf(hwnd()).needsPaint = true;
      return reinterpret_cast<LRESULT>(handle);
    }
    case TVM_DELETEITEM: {
      if (isRoot(target)) {
        const std::vector<HTREEITEM> all = roots_;
        for (HTREEITEM h : all) remove(h);
        return TRUE;
      }
      if (!node(target)) return FALSE;
      remove(target);
      return TRUE;
    }
    case TVM_EXPAND:
      return expand(target, static_cast<UINT>(wParam), false) ? TRUE : FALSE;
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      HTREEITEM item = nullptr;
      std::memcpy(&item, static_cast<const void*>(r), sizeof item);
      return itemRect(item, wParam != 0, *r) ? TRUE : FALSE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(nodes_.size());
    case TVM_GETVISIBLECOUNT:
      return std::max(1, clientHeight() / itemHeight_);
    case TVM_SETIMAGELIST: {
      if (wParam > 2) return 0;
      const LPARAM old = images_[wParam];
      images_[wParam] = lParam;
      return old;
    }
    case TVM_GETIMAGELIST:
      return wParam <= 2 ? images_[wParam] : 0;
    case TVM_GETNEXTITEM: {
      const TreeNode* n = node(target);
      auto result = [](HTREEITEM h) { return reinterpret_cast<LRESULT>(h); };
      switch (wParam) {
        case TVGN_ROOT:
          return result(roots_.empty() ? nullptr : roots_.front());
        case TVGN_CARET:
          return result(caret_);
        case TVGN_DROPHILITE:
          return result(dropHilite_);
        case TVGN_PARENT:
          return result(n ? n->parent : nullptr);
        case TVGN_CHILD:
          return result(isRoot(target) ? (roots_.empty() ? nullptr : roots_.front())
                                       : (n && !n->kids.empty() ? n->kids.front() : nullptr));
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
          if (!n) return 0;
          const auto& level = kidsOf(n->parent ? n->parent : TVI_ROOT);
          const auto it = std::find(level.begin(), level.end(), target);
          if (wParam == TVGN_NEXT) return result(it + 1 < level.end() ? *(it + 1) : nullptr);
          return result(it > level.begin() ? *(it - 1) : nullptr);
        }
        case TVGN_FIRSTVISIBLE: {
          const auto visible = order(true);
          return result(top_ < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(top_)]
                                                                : nullptr);
        }
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
          const auto visible = order(true);
          const auto it = std::find(visible.begin(), visible.end(), target);
          if (it == visible.end()) return 0;
          if (wParam == TVGN_NEXTVISIBLE) return result(it + 1 < visible.end() ? *(it + 1) : nullptr);
          return result(it > visible.begin() ? *(it - 1) : nullptr);
        }
        default:
          return 0;
      }
    }
    case TVM_SELECTITEM:
      if (wParam == TVGN_CARET) {
        if (target && !node(target)) return FALSE;
        if (!select(target, TVC_UNKNOWN)) return FALSE;
        if (target) ensureVisible(target);
        return TRUE;
      }
      if (wParam == TVGN_DROPHILITE) {
        if (TreeNode* old = node(dropHilite_)) old->state &= ~TVIS_DROPHILITED;
        dropHilite_ = target;
        if (TreeNode* now = node(target)) now->state |= TVIS_DROPHILITED;
        return TRUE;
      }
      if (wParam == TVGN_FIRSTVISIBLE) {
        const auto visible = order(true);
        const auto it = std::find(visible.begin(), visible.end(), target);
        if (it == visible.end()) return FALSE;
        top_ = static_cast<int>(it - visible.begin());
        return TRUE;
      }
      return FALSE;
    case TVM_GETITEM: {
      if (!tvi) return FALSE;
      const TreeNode* n = node(tvi->hItem);
      if (!n) return FALSE;
      if ((tvi->mask & TVIF_TEXT) && tvi->pszText && tvi->cchTextMax > 0) {
        const std::size_t len = std::min(n->text.size(), static_cast<std::size_t>(tvi->cchTextMax) - 1);
        std::memcpy(tvi->pszText, n->text.data(), len);
        tvi->pszText[len] = '\0';
      }
      if (tvi->mask & TVIF_IMAGE) tvi->iImage = n->image;
      if (tvi->mask & TVIF_SELECTEDIMAGE) tvi->iSelectedImage = n->selectedImage;
      if (tvi->mask & TVIF_STATE) tvi->state = n->state & tvi->stateMask;
      if (tvi->mask & TVIF_PARAM) tvi->lParam = n->param;
      if (tvi->mask & TVIF_CHILDREN) tvi->cChildren = n->kids.empty() ? n->children : 1;
      return TRUE;
    }
    case TVM_SETITEM: {
      if (!tvi) return FALSE;
      TreeNode* n = node(tvi->hItem);
      if (!n) return FALSE;
      if ((tvi->mask & TVIF_TEXT) && tvi->pszText && tvi->pszText != LPSTR_TEXTCALLBACK)
        n->text = tvi->pszText;
      if (tvi->mask & TVIF_IMAGE) n->image = tvi->iImage;
      if (tvi->mask & TVIF_SELECTEDIMAGE) n->selectedImage = tvi->iSelectedImage;
      if (tvi->mask & TVIF_STATE) n->state = (n->state & ~tvi->stateMask) | (tvi->state & tvi->stateMask);
      if (tvi->mask & TVIF_PARAM) n->param = tvi->lParam;
      if (tvi->mask & TVIF_CHILDREN) n->children = tvi->cChildren;
      extrasOf(hwnd()).needsPaint = true;
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      const TreeNode* n = node(reinterpret_cast<HTREEITEM>(wParam));
      return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = nullptr;
      info->flags = TVHT_NOWHERE;
      const auto visible = order(true);
      if (info->pt.y < 0) return 0;
      const int row = top_ + info->pt.y / itemHeight_;
      if (row >= static_cast<int>(visible.size())) return 0;
      const HTREEITEM item = visible[static_cast<std::size_t>(row)];
      RECT text;
      itemRect(item, true, text);
      info->hItem = item;
      if (info->pt.x >= text.left && info->pt.x < text.right)
        info->flags = TVHT_ONITEMLABEL;
      else if (info->pt.x >= text.right)
        info->flags = TVHT_ONITEMRIGHT;
      else if (images_[TVSIL_NORMAL] && info->pt.x >= text.left - kIconWidth - 3)
        info->flags = TVHT_ONITEMICON;
      else
        info->flags = TVHT_ONITEMINDENT;
      return reinterpret_cast<LRESULT>(item);
    }
    case TVM_ENSUREVISIBLE:
      if (!node(target)) return FALSE;
      ensureVisible(target);
      return TRUE;
    case TVM_SORTCHILDREN:
      if (!isRoot(target) && !node(target)) return FALSE;
      sortLevel(kidsOf(target), wParam != 0, nullptr);
      return TRUE;
    case TVM_SORTCHILDRENCB: {
      const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      if (!sort || !sort->lpfnCompare || (!isRoot(sort->hParent) && !node(sort->hParent))) return FALSE;
      sortLevel(kidsOf(sort->hParent), wParam != 0, sort);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      const int old = itemHeight_;
      const int h = static_cast<int>(static_cast<short>(wParam));
      if (h > 0) itemHeight_ = h;
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return itemHeight_;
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
    default:
      break;
  }
  return NativeControl::handle(message, wParam, lParam);
}

}  // namespace

std::unique_ptr<NativeControl> newTreeViewControl() { return std::make_unique<TreeViewControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
                    after);
}
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert;
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  std::string t = text ? text : "";
  insert.item.pszText = t.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::GetItem(TVITEM* item) const {
  return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SetItem(TVITEM* item) {
  return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  for (int size = 256;; size *= 2) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    TVITEM tvi;
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer.data();
    tvi.cchTextMax = size;
    if (!GetItem(&tvi)) return CString();
    const std::size_t n = std::strlen(buffer.c_str());
    if (n < static_cast<std::size_t>(size) - 1) return CString(buffer.c_str());
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  TVITEM tvi;
  tvi.mask = TVIF_TEXT;
  tvi.hItem = item;
  std::string t = text ? text : "";
  tvi.pszText = t.data();
  return SetItem(&tvi);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM tvi;
  tvi.mask = TVIF_PARAM;
  tvi.hItem = item;
  return GetItem(&tvi) ? static_cast<DWORD_PTR>(tvi.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEM tvi;
  tvi.mask = TVIF_PARAM;
  tvi.hItem = item;
  tvi.lParam = static_cast<LPARAM>(data);
  return SetItem(&tvi);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEM tvi;
  tvi.mask = TVIF_STATE;
  tvi.hItem = item;
  tvi.state = state;
  tvi.stateMask = mask;
  return SetItem(&tvi);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEM tvi;
  tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tvi.hItem = item;
  if (!GetItem(&tvi)) return FALSE;
  image = tvi.iImage;
  selectedImage = tvi.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEM tvi;
  tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tvi.hItem = item;
  tvi.iImage = image;
  tvi.iSelectedImage = selectedImage;
  return SetItem(&tvi);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEM tvi;
  tvi.mask = TVIF_CHILDREN;
  tvi.hItem = item;
  return GetItem(&tvi) && tvi.cChildren ? TRUE : FALSE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
  return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  return SetItemState(item, (check ? 2u : 1u) << 12, TVIS_STATEIMAGEMASK);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item)));
}
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
CImageList* CTreeCtrl::SetImageList(CImageList* images, int kind) {
  const LRESULT old = SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                                  reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CTreeCtrl::GetImageList(int kind) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info;
  info.pt = point;
  const HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  // The platform's convention: the item handle goes in the rectangle's first bytes.
  std::memcpy(static_cast<void*>(rect), &item, sizeof item);
  return static_cast<BOOL>(
      SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SortChildrenCB(TVSORTCB* sort) {
  return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)));
}
SHORT CTreeCtrl::SetItemHeight(SHORT height) {
  return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height)));
}
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
