#include "platform/mfc/ToolTipCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/mfc/BuiltInControls.h"

namespace ov::mfc {

namespace {

struct Tool {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT flags = 0;
  RECT rect;
  std::string text;
};

class ToolTipControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    switch (message) {
      case TTM_ADDTOOL: {
        if (!info) return FALSE;
        Tool t;
        t.window = info->hwnd;
        t.id = info->uId;
        t.flags = info->uFlags;
        t.rect = info->rect;
        t.text = textOf(*info);
        record("tool tip", t);
        tools_.push_back(std::move(t));
        return TRUE;
      }
      case TTM_DELTOOL:
        if (info)
          tools_.erase(
              std::remove_if(tools_.begin(), tools_.end(),
                             [&](const Tool& t) { return t.window == info->hwnd && t.id == info->uId; }),
              tools_.end());
        return 0;
      case TTM_UPDATETIPTEXT:
        if (Tool* t = find(info)) {
          t->text = textOf(*info);
          record("tool tip", *t);
        }
        return 0;
      case TTM_NEWTOOLRECT:
        if (Tool* t = find(info)) t->rect = info->rect;
        return 0;
      case TTM_GETTOOLINFO:
      case TTM_GETTEXT: {
        const Tool* t = find(info);
        if (!t) return FALSE;
        if (message == TTM_GETTOOLINFO) {
          info->uFlags = t->flags;
          info->rect = t->rect;
        }
        if (info->lpszText) {
          const std::size_t max = message == TTM_GETTEXT && wParam ? static_cast<std::size_t>(wParam) : 80;
          const std::size_t n = std::min(t->text.size(), max - 1);
          std::memcpy(info->lpszText, t->text.data(), n);
          info->lpszText[n] = '\0';
        }
        return TRUE;
      }
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tools_.size());
      case TTM_SETMAXTIPWIDTH: {
        const int old = maxWidth_;
        maxWidth_ = static_cast<int>(lParam);
        return old;
      }
      case TTM_ACTIVATE:
        active_ = wParam != 0;
        return 0;
      case TTM_SETDELAYTIME:
      case TTM_RELAYEVENT:
      case TTM_POP:
        return 0;
      default:
        return NativeControl::handle(message, wParam, lParam);
    }
  }

 private:
  static std::string textOf(const TOOLINFO& info) {
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK) return {};
    return info.lpszText;
  }

  Tool* find(const TOOLINFO* info) {
    if (!info) return nullptr;
    for (Tool& t : tools_)
      if (t.window == info->hwnd && t.id == info->uId) return &t;
    return nullptr;
  }

  static void record(const char* what, const Tool& t) {
    const int id =
        (t.flags & TTF_IDISHWND) ? GetDlgCtrlID(reinterpret_cast<HWND>(t.id)) : static_cast<int>(t.id);
    transcript().record(TranscriptKind::Call, std::string(what) + " " + std::to_string(id) + ": " + t.text);
  }

  std::vector<Tool> tools_;
  int maxWidth_ = -1;
  bool active_ = true;
};

}  // namespace

std::unique_ptr<NativeControl> newToolTipControl() { return std::make_unique<ToolTipControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// A tool for a window is keyed by its handle (TTF_IDISHWND) unless an id is given.
TOOLINFO toolFor(CWnd* wnd, UINT_PTR toolId) {
  TOOLINFO info;
  if (toolId == 0 && wnd) {
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = ::GetParent(wnd->m_hWnd);
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  } else {
    info.hwnd = wnd ? wnd->m_hWnd : nullptr;
    info.uId = toolId;
  }
  return info;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, RECT{}, parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR toolId) {
  TOOLINFO info = toolFor(wnd, toolId);
  std::string t = text ? text : "";
  info.lpszText = t.data();
  if (rect) info.rect = *rect;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  CString text;
  text.LoadString(textId);
  return AddTool(wnd, text, rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  TOOLINFO info = toolFor(wnd, toolId);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId) {
  TOOLINFO info = toolFor(wnd, toolId);
  std::string t = text ? text : "";
  info.lpszText = t.data();
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) const {
  TOOLINFO info = toolFor(wnd, toolId);
  char buffer[1024] = {};
  info.lpszText = buffer;
  SendMessage(TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}
void CToolTipCtrl::SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, 0, static_cast<LPARAM>(delay)); }
void CToolTipCtrl::RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
