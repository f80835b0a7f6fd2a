#include "platform/uikits/MenuBar.h"

#include <string>

#include "platform/mfc/Menu.h"
#include "platform/mfc/NativeControl.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/DialogCommandBars.h"

namespace {

constexpr int kBarHeight = 20;
constexpr int kEntryMargin = 14;

// The bar's window class: the driver's clicks on commands land here.
class MenuBarControl : public ov::mfc::NativeControl {
 public:
  bool takesFocus() const override { return false; }
  bool hasCommand(int id) const override {
    const CXTPMenuBar* bar = this->bar();
    return bar && bar->ovOffers(id);
  }
  bool clickCommand(int id, std::string& error) override {
    CXTPMenuBar* bar = this->bar();
    return bar && bar->ovClick(id, error);
  }

 private:
  CXTPMenuBar* bar() const { return dynamic_cast<CXTPMenuBar*>(CWnd::FromHandlePermanent(hwnd())); }
};

void registerMenuBarClass() {
  static const bool once = [] {
    ov::mfc::registerControlClass(
        "XTPMenuBar", [] { return std::make_unique<MenuBarControl>(); },
        [] { return std::make_unique<CXTPMenuBar>(); });
    return true;
  }();
  (void)once;
}

// The menu's items as controls; a separator starts a group at the next one.
void addItems(HMENU menu, CXTPControls& controls) {
  bool group = false;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // A pop-up's state carries its item count in the high byte, which can
    // look like the separator flag: pop-ups are told apart first.
    const HMENU popup = ::GetSubMenu(menu, i);
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (!popup && (state & MF_SEPARATOR)) {
      group = true;
      continue;
    }
    char text[256] = {0};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const UINT id = popup ? 0 : ::GetMenuItemID(menu, i);
    CXTPControl* control =
        controls.Add(popup ? xtpControlPopup : xtpControlButton, static_cast<int>(id), group);
    group = false;
    control->SetCaption(text);
    control->SetEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
    control->SetChecked(!popup && (state & MF_CHECKED) != 0);
    if (popup) addItems(popup, *control->GetPopupControls());
  }
}

// The pop-ups on the way to the command open as the user goes there: their
// commands take their states from the site's update handlers. True when the
// command is found below.
bool openTowards(CXTPControls& controls, int id, CWnd* site) {
  for (int i = 0; i < controls.GetCount(); ++i) {
    CXTPControls* popup = controls.GetAt(i)->GetPopupControls();
    if (!popup || !popup->FindControl(id, TRUE)) continue;
    if (site) popup->OnUpdateCmdUI(site, FALSE);
    openTowards(*popup, id, site);
    return true;
  }
  return false;
}

// The command's control and whether every pop-up on the way to it is enabled.
CXTPControl* findEnabled(const CXTPControls& controls, int id, bool& enabled) {
  for (int i = 0; i < controls.GetCount(); ++i) {
    CXTPControl* control = controls.GetAt(i);
    if (CXTPControls* popup = control->GetPopupControls()) {
      if (CXTPControl* found = findEnabled(*popup, id, enabled)) {
        enabled = enabled && control->GetEnabled();
        return found;
      }
    } else if (control->GetID() == id) {
      enabled = control->GetEnabled() != FALSE;
      return control;
    }
  }
  return nullptr;
}

}  // namespace

CXTPMenuBar::CXTPMenuBar() = default;
CXTPMenuBar::~CXTPMenuBar() = default;

BOOL CXTPMenuBar::CreateMenuBar(CWnd* parent, UINT barId, CXTPCommandBars* owner) {
  registerMenuBarClass();
  owner_ = owner;
  barId_ = barId;
  CRect client;
  if (parent) parent->GetClientRect(&client);
  return CWnd::Create("XTPMenuBar", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, client.Width(), kBarHeight),
                      parent, barId);
}

BOOL CXTPMenuBar::LoadMenuBar(UINT menuId) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return FALSE;
  addItems(menu.m_hMenu, controls_);
  RecalcLayout();
  return TRUE;
}

void CXTPMenuBar::SetStretched(BOOL stretched) {
  stretched_ = stretched ? TRUE : FALSE;
  RecalcLayout();
}

void CXTPMenuBar::RecalcLayout() {
  if (!m_hWnd) return;
  int width = 0;
  if (stretched_ && GetParent()) {
    CRect client;
    GetParent()->GetClientRect(&client);
    width = client.Width();
  } else {
    for (int i = 0; i < controls_.GetCount(); ++i)
      width += kEntryMargin +
               ov::mfc::kCharWidth * static_cast<int>(controls_.GetAt(i)->GetCaption().str().size());
  }
  MoveWindow(0, 0, width, kBarHeight);
}

bool CXTPMenuBar::ovOffers(int id) const {
  bool enabled = false;
  if (!findEnabled(controls_, id, enabled)) return false;
  return !owner_ || !owner_->ovOnToolBar(id);
}

bool CXTPMenuBar::ovClick(int id, std::string& error) {
  openTowards(controls_, id, GetParent());
  bool enabled = false;
  if (!findEnabled(controls_, id, enabled)) {
    error = "the menu bar has no item " + std::to_string(id);
    return false;
  }
  if (!enabled) {
    error = "the menu item " + std::to_string(id) + " is disabled";
    return false;
  }
  if (CWnd* site = GetParent()) site->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return true;
}
