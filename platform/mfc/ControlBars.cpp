#include "platform/mfc/ControlBars.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/ToolTipCtrl.h"

namespace ov::mfc {

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kSeparatorWidth = 8;
constexpr int kToolBarHeight = 26;
constexpr int kStatusBarHeight = 20;

class ToolBarControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }
  // Its buttons are clicked by their command ids, not the bar by its own.
  bool takesAction(const DialogAction&) const override { return false; }

  bool hasCommand(int id) const override {
    return indexOf(id) >= 0 && buttons_[static_cast<std::size_t>(indexOf(id))].fsStyle != TBSTYLE_SEP;
  }

  bool clickCommand(int id, std::string& error) override {
    const int index = indexOf(id);
    TBBUTTON& b = buttons_[static_cast<std::size_t>(index)];
    if (b.fsState & TBSTATE_HIDDEN) {
      error = "the tool-bar button " + std::to_string(id) + " is hidden";
      return false;
    }
    if (!(b.fsState & TBSTATE_ENABLED)) {
      error = "the tool-bar button " + std::to_string(id) + " is disabled";
      return false;
    }
    if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
      // The other buttons of the group (the neighbours with the group style) are released.
      int first = index, last = index;
      while (first > 0 && (buttons_[static_cast<std::size_t>(first - 1)].fsStyle & TBSTYLE_CHECKGROUP) ==
                              TBSTYLE_CHECKGROUP)
        --first;
      while (last + 1 < static_cast<int>(buttons_.size()) &&
             (buttons_[static_cast<std::size_t>(last + 1)].fsStyle & TBSTYLE_CHECKGROUP) ==
                 TBSTYLE_CHECKGROUP)
        ++last;
      for (int i = first; i <= last; ++i)
        buttons_[static_cast<std::size_t>(i)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
      b.fsState |= TBSTATE_CHECKED;
    } else if (b.fsStyle & TBSTYLE_CHECK) {
      b.fsState ^= TBSTATE_CHECKED;
    }
    NMMOUSE click;
    click.hdr.code = NM_CLICK;
    click.dwItemSpec = static_cast<DWORD_PTR>(id);
    click.dwItemData = b.dwData;
    notifyParent(click.hdr);
    SendMessage(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd()));
    extrasOf(hwnd()).needsPaint = true;
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int id = static_cast<int>(wParam);
    const int index = indexOf(id);
    auto setBit = [&](BYTE bit, bool on) {
      if (index < 0) return FALSE;
      BYTE& s = buttons_[static_cast<std::size_t>(index)].fsState;
      s = on ? static_cast<BYTE>(s | bit) : static_cast<BYTE>(s & ~bit);
      extrasOf(hwnd()).needsPaint = true;
      return TRUE;
    };
    auto hasBit = [&](BYTE bit) -> LRESULT {
      return index >= 0 && (buttons_[static_cast<std::size_t>(index)].fsState & bit) ? TRUE : FALSE;
    };
    switch (message) {
      case TB_BUTTONSTRUCTSIZE:
        return 0;
      case TB_ADDBUTTONS: {
        const auto* add = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!add) return FALSE;
        buttons_.insert(buttons_.end(), add, add + wParam);
        return TRUE;
      }
      case TB_INSERTBUTTON: {
        const auto* add = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!add) return FALSE;
        const int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(buttons_.size()));
        buttons_.insert(buttons_.begin() + at, *add);
        return TRUE;
      }
      case TB_DELETEBUTTON:
        if (static_cast<std::size_t>(wParam) >= buttons_.size()) return FALSE;
        buttons_.erase(buttons_.begin() + static_cast<long>(wParam));
        return TRUE;
      case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(buttons_.size());
      case TB_GETBUTTON:
        if (static_cast<std::size_t>(wParam) >= buttons_.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = buttons_[wParam];
        return TRUE;
      case TB_COMMANDTOINDEX:
        return index;
      case TB_ENABLEBUTTON:
        return setBit(TBSTATE_ENABLED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      case TB_CHECKBUTTON:
        return setBit(TBSTATE_CHECKED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      case TB_PRESSBUTTON:
        return setBit(TBSTATE_PRESSED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      case TB_HIDEBUTTON:
        return setBit(TBSTATE_HIDDEN, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      case TB_INDETERMINATE:
        return setBit(TBSTATE_INDETERMINATE, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      case TB_ISBUTTONENABLED:
        return hasBit(TBSTATE_ENABLED);
      case TB_ISBUTTONCHECKED:
        return hasBit(TBSTATE_CHECKED);
      case TB_ISBUTTONPRESSED:
        return hasBit(TBSTATE_PRESSED);
      case TB_ISBUTTONHIDDEN:
        return hasBit(TBSTATE_HIDDEN);
      case TB_SETSTATE:
        if (index < 0) return FALSE;
        buttons_[static_cast<std::size_t>(index)].fsState =
            static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        extrasOf(hwnd()).needsPaint = true;
        return TRUE;
      case TB_GETSTATE:
        return index < 0 ? -1 : buttons_[static_cast<std::size_t>(index)].fsState;
      case TB_SETIMAGELIST: {
        const LPARAM old = images_;
        images_ = lParam;
        return old;
      }
      case TB_GETIMAGELIST:
        return images_;
      case TB_SETBUTTONSIZE:
        buttonWidth_ = LOWORD(static_cast<DWORD_PTR>(lParam));
        buttonHeight_ = HIWORD(static_cast<DWORD_PTR>(lParam));
        return TRUE;
      case TB_SETBITMAPSIZE:
        return TRUE;
      case TB_AUTOSIZE: {
        if (style() & CCS_NORESIZE) return 0;
        RECT parent;
        GetClientRect(GetParent(hwnd()), &parent);
        MoveWindow(hwnd(), 0, 0, parent.right, std::max(kToolBarHeight, buttonHeight_ + 4), TRUE);
        return 0;
      }
      case TB_GETITEMRECT: {
        if (static_cast<std::size_t>(wParam) >= buttons_.size() || !lParam) return FALSE;
        int x = indent_;
        for (std::size_t i = 0; i < wParam; ++i) x += widthOf(buttons_[i]);
        *reinterpret_cast<RECT*>(lParam) = RECT{x, 2, x + widthOf(buttons_[wParam]), 2 + buttonHeight_};
        return TRUE;
      }
      case TB_SETINDENT:
        indent_ = static_cast<int>(wParam);
        return TRUE;
      case TB_SETSTYLE:
        SetWindowStyle(hwnd(), (style() & 0xFFFF0000) | (static_cast<DWORD>(lParam) & 0xFFFF));
        return 0;
      case TB_GETSTYLE:
        return style() & 0xFFFF;
      case TB_SETEXTENDEDSTYLE: {
        const DWORD old = extended_;
        extended_ = static_cast<DWORD>(lParam);
        return old;
      }
      case TB_GETEXTENDEDSTYLE:
        return extended_;
      case TB_SETTOOLTIPS:
        tips_ = reinterpret_cast<HWND>(wParam);
        return 0;
      case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tips_);
      default:
        return NativeControl::handle(message, wParam, lParam);
    }
  }

 private:
  int indexOf(int id) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i].idCommand == id && buttons_[i].fsStyle != TBSTYLE_SEP) return static_cast<int>(i);
    return -1;
  }
  int widthOf(const TBBUTTON& b) const {
    if (b.fsState & TBSTATE_HIDDEN) return 0;
    return b.fsStyle == TBSTYLE_SEP ? kSeparatorWidth : buttonWidth_;
  }

  std::vector<TBBUTTON> buttons_;
  LPARAM images_ = 0;
  int indent_ = 0;
  int buttonWidth_ = kButtonWidth;
  int buttonHeight_ = kButtonHeight;
  DWORD extended_ = 0;
  HWND tips_ = nullptr;
};

class StatusBarControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int part = static_cast<int>(wParam & 0xFF);
    switch (message) {
      case WM_CREATE:
        NativeControl::handle(message, wParam, lParam);
        placeAtParentBottom();
        return 0;
      case WM_SIZE:
        placeAtParentBottom();
        return 0;
      case SB_SETPARTS: {
        const auto* edges = reinterpret_cast<const int*>(lParam);
        if (!edges || wParam == 0 || wParam > 256) return FALSE;
        edges_.assign(edges, edges + wParam);
        parts_.resize(wParam);
        return TRUE;
      }
      case SB_GETPARTS: {
        if (auto* out = reinterpret_cast<int*>(lParam))
          for (std::size_t i = 0; i < edges_.size() && i < wParam; ++i) out[i] = edges_[i];
        return static_cast<LRESULT>(edges_.size());
      }
      case SB_SETTEXT: {
        Part* p = partOf(part);
        if (!p) return FALSE;
        p->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        p->type = static_cast<UINT>(wParam & 0xFF00);
        extrasOf(hwnd()).needsPaint = true;
        return TRUE;
      }
      case SB_GETTEXT:
      case SB_GETTEXTLENGTH: {
        const Part* p = partOf(part);
        if (!p) return 0;
        if (message == SB_GETTEXT && lParam)
          std::memcpy(reinterpret_cast<char*>(lParam), p->text.c_str(), p->text.size() + 1);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p->text.size()), static_cast<WORD>(p->type)));
      }
      case SB_SETTIPTEXT:
        if (Part* p = partOf(static_cast<int>(wParam)))
          p->tip = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return 0;
      case SB_GETTIPTEXT: {
        const Part* p = partOf(static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam))));
        auto* buffer = reinterpret_cast<char*>(lParam);
        const std::size_t size = HIWORD(static_cast<DWORD_PTR>(wParam));
        if (!p || !buffer || size == 0) return 0;
        const std::size_t n = std::min(p->tip.size(), size - 1);
        std::memcpy(buffer, p->tip.data(), n);
        buffer[n] = '\0';
        return 0;
      }
      case SB_SIMPLE:
        simple_ = wParam != 0;
        return 0;
      case SB_GETRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || static_cast<std::size_t>(wParam) >= edges_.size()) return FALSE;
        RECT client;
        GetClientRect(hwnd(), &client);
        const int left = wParam == 0 ? 0 : edges_[wParam - 1];
        const int right = edges_[wParam] < 0 ? client.right : edges_[wParam];
        *r = RECT{left, 2, right, client.bottom};
        return TRUE;
      }
      case SB_SETMINHEIGHT:
        return 0;
      default:
        return NativeControl::handle(message, wParam, lParam);
    }
  }

 private:
  struct Part {
    std::string text;
    std::string tip;
    UINT type = 0;
  };

  Part* partOf(int part) {
    if (part == 255) return &simplePart_;
    if (parts_.empty()) parts_.resize(1), edges_.assign(1, -1);
    return part >= 0 && part < static_cast<int>(parts_.size()) ? &parts_[static_cast<std::size_t>(part)]
                                                               : nullptr;
  }

  void placeAtParentBottom() {
    if (style() & (CCS_NOPARENTALIGN | CCS_NORESIZE)) return;
    RECT parent;
    GetClientRect(GetParent(hwnd()), &parent);
    const RECT own = placeInParent(hwnd());
    const bool top = (style() & CCS_BOTTOM) == CCS_TOP;
    const int y = top ? 0 : parent.bottom - kStatusBarHeight;
    if (own.left == 0 && own.top == y && own.right == parent.right && own.bottom == y + kStatusBarHeight)
      return;
    MoveWindow(hwnd(), 0, y, parent.right, kStatusBarHeight, TRUE);
  }

  std::vector<int> edges_;
  std::vector<Part> parts_;
  Part simplePart_;
  bool simple_ = false;
};

}  // namespace

std::unique_ptr<NativeControl> newToolBarControl() { return std::make_unique<ToolBarControl>(); }
std::unique_ptr<NativeControl> newStatusBarControl() { return std::make_unique<StatusBarControl>(); }

}  // namespace ov::mfc

// ---- CToolBarCtrl -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CToolBarCtrl)
IMPLEMENT_DYNAMIC(CStatusBar, CStatusBarCtrl)

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(TOOLBARCLASSNAME, nullptr, style, rect, parent, id);
}
void CToolBarCtrl::SetButtonStructSize(int size) {
  SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(size));
}
BOOL CToolBarCtrl::AddButtons(int count, LPTBBUTTON buttons) {
  return static_cast<BOOL>(
      SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
}
BOOL CToolBarCtrl::InsertButton(int index, LPTBBUTTON button) {
  return static_cast<BOOL>(
      SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
}
BOOL CToolBarCtrl::DeleteButton(int index) {
  return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index)));
}
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
BOOL CToolBarCtrl::GetButton(int index, LPTBBUTTON button) const {
  return static_cast<BOOL>(
      SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
}
int CToolBarCtrl::CommandToIndex(UINT id) const {
  return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}
BOOL CToolBarCtrl::EnableButton(int id, BOOL enable) {
  return static_cast<BOOL>(
      SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(enable), 0)));
}
BOOL CToolBarCtrl::CheckButton(int id, BOOL check) {
  return static_cast<BOOL>(
      SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(check), 0)));
}
BOOL CToolBarCtrl::PressButton(int id, BOOL press) {
  return static_cast<BOOL>(
      SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(press), 0)));
}
BOOL CToolBarCtrl::HideButton(int id, BOOL hide) {
  return static_cast<BOOL>(
      SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(hide), 0)));
}
BOOL CToolBarCtrl::Indeterminate(int id, BOOL indeterminate) {
  return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(id),
                                       MAKELPARAM(static_cast<WORD>(indeterminate), 0)));
}
BOOL CToolBarCtrl::IsButtonEnabled(int id) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(id)));
}
BOOL CToolBarCtrl::IsButtonChecked(int id) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id)));
}
BOOL CToolBarCtrl::IsButtonPressed(int id) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(id)));
}
BOOL CToolBarCtrl::IsButtonHidden(int id) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(id)));
}
BOOL CToolBarCtrl::SetState(int id, UINT state) {
  return static_cast<BOOL>(
      SendMessage(TB_SETSTATE, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(state), 0)));
}
int CToolBarCtrl::GetState(int id) const {
  return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(id)));
}
CImageList* CToolBarCtrl::SetImageList(CImageList* images) {
  const LRESULT old =
      SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size) {
  return static_cast<BOOL>(
      SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}
BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
  return static_cast<BOOL>(
      SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}
void CToolBarCtrl::AutoSize() { SendMessage(TB_AUTOSIZE); }
BOOL CToolBarCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(
      SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
BOOL CToolBarCtrl::SetIndent(int indent) {
  return static_cast<BOOL>(SendMessage(TB_SETINDENT, static_cast<WPARAM>(indent)));
}
void CToolBarCtrl::SetStyle(DWORD style) { SendMessage(TB_SETSTYLE, 0, style); }
DWORD CToolBarCtrl::GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE)); }
DWORD CToolBarCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, style));
}
DWORD CToolBarCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
void CToolBarCtrl::SetToolTips(CToolTipCtrl* tips) {
  SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tips ? tips->m_hWnd : nullptr));
}
CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
  return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))));
}

// ---- CStatusBarCtrl ---------------------------------------------------------------------

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(STATUSCLASSNAME, nullptr, style, rect, parent, id);
}
BOOL CStatusBarCtrl::SetParts(int count, int* rightEdges) {
  return static_cast<BOOL>(
      SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
}
int CStatusBarCtrl::GetParts(int count, int* rightEdges) const {
  return static_cast<int>(
      SendMessage(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
}
BOOL CStatusBarCtrl::SetText(LPCTSTR text, int part, int type) {
  return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>((part & 0xFF) | (type & 0xFF00)),
                                       reinterpret_cast<LPARAM>(text)));
}
CString CStatusBarCtrl::GetText(int part, int* type) const {
  const int length = GetTextLength(part, type);
  CString text;
  SendMessage(SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer(length);
  return text;
}
int CStatusBarCtrl::GetTextLength(int part, int* type) const {
  const auto r = static_cast<DWORD_PTR>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(part)));
  if (type) *type = HIWORD(r);
  return LOWORD(r);
}
void CStatusBarCtrl::SetTipText(int part, LPCTSTR text) {
  SendMessage(SB_SETTIPTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}
CString CStatusBarCtrl::GetTipText(int part) const {
  char buffer[512] = {};
  SendMessage(SB_GETTIPTEXT, MAKEWPARAM(static_cast<WORD>(part), sizeof buffer),
              reinterpret_cast<LPARAM>(buffer));
  return CString(buffer);
}
void CStatusBarCtrl::SetSimple(BOOL simple) { SendMessage(SB_SIMPLE, static_cast<WPARAM>(simple)); }
BOOL CStatusBarCtrl::GetRect(int part, LPRECT rect) const {
  return static_cast<BOOL>(
      SendMessage(SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(rect)));
}
void CStatusBarCtrl::SetMinHeight(int height) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(height)); }

// ---- CToolBar ------------------------------------------------------------------------------

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const ov::mfc::ToolBarResource* bar = ov::mfc::findToolBar(resourceId);
  if (!bar || !ov::mfc::findBitmap(resourceId)) return FALSE;
  auto images = std::make_unique<CImageList>();
  if (!images->Create(resourceId, bar->imageWidth, 1, RGB(192, 192, 192))) return FALSE;
  if (!SetButtons(bar->commands.data(), static_cast<int>(bar->commands.size()))) return FALSE;
  SetSizes(CSize(bar->imageWidth + 7, bar->imageHeight + 7), CSize(bar->imageWidth, bar->imageHeight));
  SetImageList(images.get());
  images_ = std::move(images);
  return TRUE;
}

BOOL CToolBar::SetSizes(CSize button, CSize image) { return SetBitmapSize(image) && SetButtonSize(button); }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect, UINT id) {
  barStyle_ = style & 0xFFFF;
  const DWORD windowStyle = (style & 0xFFFF0000) | controlStyle;
  if (!CToolBarCtrl::Create(windowStyle, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  // The bar's commands belong to the window it was made for, wherever it is placed.
  SetOwner(parent);
  AutoSize();
  return TRUE;
}

namespace {

// A tool-bar button as an update handler sees it.
class ToolButtonCmdUI : public CCmdUI {
 public:
  explicit ToolButtonCmdUI(CToolBar& bar) : bar_(bar) { m_pOther = &bar; }
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    const int index = static_cast<int>(m_nIndex);
    const UINT style = bar_.GetButtonStyle(index);
    bar_.SetButtonStyle(index, on ? style & ~TBBS_DISABLED : style | TBBS_DISABLED);
  }
  void SetCheck(int check) override {
    const int index = static_cast<int>(m_nIndex);
    const UINT style = bar_.GetButtonStyle(index) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    bar_.SetButtonStyle(index, style | (check == 1 ? TBBS_CHECKED : check == 2 ? TBBS_INDETERMINATE : 0));
  }
  // A button shows no text of its own.
  void SetText(LPCTSTR) override {}

 private:
  CToolBar& bar_;
};

}  // namespace

void CToolBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
  ToolButtonCmdUI state(*this);
  const int count = GetButtonCount();
  for (int i = 0; i < count; ++i) {
    if (GetButtonStyle(i) & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = GetItemID(i);
    state.DoUpdate(target, disableIfNoHandler);
  }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZEPARENT) {
    // A bar whose window is not visible takes no room.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || !(CWnd::GetStyle() & WS_VISIBLE)) return 0;
    RECT own;
    GetWindowRect(&own);
    const int height = own.bottom - own.top;
    const int width = layout->bStretch ? layout->rect.right - layout->rect.left : own.right - own.left;
    const bool bottom = (barStyle_ & CBRS_ALIGN_BOTTOM) != 0;
    const int y = bottom ? layout->rect.bottom - height : layout->rect.top;
    if (bottom)
      layout->rect.bottom -= height;
    else
      layout->rect.top += height;
    layout->sizeTotal.cy += height;
    if (layout->bLayout) MoveWindow(layout->rect.left, y, width, height, TRUE);
    return 0;
  }
  if (message == WM_IDLEUPDATECMDUI) {
    if (CWnd::GetStyle() & WS_VISIBLE)
      if (CWnd* target = GetOwner()) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
  }
  return CToolBarCtrl::WindowProc(message, wParam, lParam);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  while (GetButtonCount() > 0) DeleteButton(0);
  int image = 0;
  for (int i = 0; ids && i < count; ++i) {
    TBBUTTON b;
    b.idCommand = static_cast<int>(ids[i]);
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = ids[i] == ID_SEPARATOR ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    b.iBitmap = ids[i] == ID_SEPARATOR ? 0 : image++;
    AddButtons(1, &b);
  }
  return TRUE;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTON b;
  if (!GetButton(index, &b)) return;
  b.idCommand = static_cast<int>(id);
  b.iBitmap = image;
  b.fsStyle = static_cast<BYTE>(style & 0xFF);
  b.fsState = static_cast<BYTE>(((style >> 16) & 0xFF) ^ TBSTATE_ENABLED);
  DeleteButton(index);
  InsertButton(index, &b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON b;
  if (!GetButton(index, &b)) return;
  id = static_cast<UINT>(b.idCommand);
  image = b.iBitmap;
  style = GetButtonStyle(index);
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b;
  return GetButton(index, &b) ? static_cast<UINT>(b.idCommand) : 0;
}

UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON b;
  if (!GetButton(index, &b)) return 0;
  return b.fsStyle | (static_cast<UINT>(b.fsState ^ TBSTATE_ENABLED) << 16);
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  UINT id = 0, old = 0;
  int image = 0;
  GetButtonInfo(index, id, old, image);
  SetButtonInfo(index, id, style, image);
}

// ---- CStatusBar -----------------------------------------------------------------------------

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CStatusBarCtrl::Create((style & 0xFFFF0000) | CCS_BOTTOM, CRect(0, 0, 0, 0), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  panes_.clear();
  for (int i = 0; ids && i < count; ++i) {
    Pane p;
    p.id = ids[i];
    CString text;
    if (ids[i] != ID_SEPARATOR) text.LoadString(ids[i]);
    p.width = text.GetLength() * 6 + 4;
    if (ids[i] == ID_SEPARATOR && i == 0) p.style = SBPS_STRETCH;
    panes_.push_back(p);
    layOut();
    SetText(text, i, 0);
  }
  layOut();
  return TRUE;
}

void CStatusBar::layOut() {
  // Fixed panes from the right, a stretching pane takes the rest.
  CRect client;
  GetClientRect(&client);
  std::vector<int> edges(panes_.size());
  int fixed = 0;
  for (const Pane& p : panes_) fixed += (p.style & SBPS_STRETCH) ? 0 : p.width;
  int x = 0;
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    x += (panes_[i].style & SBPS_STRETCH) ? std::max(0, static_cast<int>(client.Width()) - fixed)
                                          : panes_[i].width;
    edges[i] = x;
  }
  if (!edges.empty()) SetParts(static_cast<int>(edges.size()), edges.data());
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL) { return SetText(text, index, 0); }
CString CStatusBar::GetPaneText(int index) const { return GetText(index); }

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  panes_[static_cast<std::size_t>(index)] = Pane{id, style, width};
  layOut();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  const Pane& p = panes_[static_cast<std::size_t>(index)];
  id = p.id;
  style = p.style;
  width = p.width;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (std::size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)].id
                                                               : 0;
}
