/*
 * Builds the palette window and runs its button row, menu and tool bar. The constructor describes
 * the controls; OnInitDialog creates the pages inside the tab control, loads menu and tool bar,
 * registers the palette in g_settings and then records where Cancel and Help stand. OnCommand
 * passes button, menu and tool bar commands to the handlers, and layoutPaletteButtons reaches the
 * button row through g_currentPalette. The start page and the tab label mode come from g_settings.
 * showToolbar and layoutButtons both move Cancel and Help, so they share four stored positions
 * that must stay in step with the window.
 */
#include "spotheights/dialogs/PaletteDlg.h"

#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/View.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/PageCreate.h"
#include "spotheights/dialogs/PageDelete.h"
#include "spotheights/dialogs/PageEdit.h"
#include "spotheights/dialogs/PageLimits.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/dialogs/PageSetup.h"
#include "spotheights/dialogs/PaletteResources.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr int kShift = 37;  // how far Cancel and Help move left when OK is hidden
// RepositionBars treats children with ids in this range as control bars. The tool bar is created
// with the first one; the ids of the tab control and the buttons lie below the range.
constexpr UINT kFirstBar = 0xE800;
constexpr UINT kLastBar = 0xE8FF;

// Not owned. The constructor does not set it; setCurrentPalette does. It is separate from the pick
// registration in g_settings, and the destructor clears either one if it still points at the dying
// palette.
CPaletteDlg* g_currentPalette = nullptr;

// Section and default title of each page's tab, in tab order.
struct PageTitle {
  const char* section;
  const char* title;
};
// The order must match the Page enum, because OnInitDialog uses one index for this table, for
// newPage and for the page slots.
constexpr PageTitle kTitles[CPaletteDlg::kPageCount] = {{"CREATE", "Create"},
                                                        {"EDIT", "Edit"},
                                                        {"MAIN_POINT_DATA", "Main-point-data"},
                                                        {"OBSERVE_LIMITS", "Observe limits"},
                                                        {"DELETE", "Delete"},
                                                        {"SETUP", "Setup"}};

// Any index without a case of its own yields the setup page, so callers have to stay within 0 to
// kPageCount - 1.
std::unique_ptr<CPropertyPage> newPage(int index) {
  switch (index) {
    case CPaletteDlg::kCreate:
      return std::make_unique<CPageCreate>();
    case CPaletteDlg::kEdit:
      return std::make_unique<CPageEdit>();
    case CPaletteDlg::kMainPointData:
      return std::make_unique<CPageMainPointData>();
    case CPaletteDlg::kObserveLimits:
      return std::make_unique<CPageLimits>();
    case CPaletteDlg::kDelete:
      return std::make_unique<CPageDelete>();
    default:
      return std::make_unique<CPageSetup>();
  }
}

// A menu entry gets a new label and keeps its command id or pop-up.
void relabel(CMenu& menu, int position, const char* key, const char* def) {
  const std::string label = moduleText("MENU", key, def);
  if (CMenu* popup = menu.GetSubMenu(position)) {
    // ModifyMenu replaces the whole entry, so the pop-up's handle goes back in where a command id
    // would stand. Without MF_POPUP the handle would be read as a command id and the submenu would
    // be lost.
    menu.ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                    reinterpret_cast<UINT_PTR>(popup->GetSafeHmenu()), label.c_str());
    return;
  }
  menu.ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, menu.GetMenuItemID(position),
                  label.c_str());
}

// The result is in client coordinates, as moveButton needs them for SetWindowPos. A missing
// control gives (0, 0), since the rectangle stays zeroed.
POINT topLeftInClient(const CWnd& parent, int id) {
  RECT r{};
  if (CWnd* control = parent.GetDlgItem(id)) {
    control->GetWindowRect(&r);
    parent.ScreenToClient(&r);
  }
  return POINT{r.left, r.top};
}

}  // namespace

CPaletteDlg* currentPalette() { return g_currentPalette; }
void setCurrentPalette(CPaletteDlg* palette) { g_currentPalette = palette; }

void layoutPaletteButtons(int index) {
  if (g_currentPalette) g_currentPalette->layoutButtons(index);
}

// No window exists yet. The texts given here are defaults that OnInitDialog replaces with the ones
// from moduleText.
CPaletteDlg::CPaletteDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
  SetTemplate("OV\xC2\xB7Vuzad", 335, 322);
  AddControl(IDOK, "Button", "OK", kTabStop | BS_DEFPUSHBUTTON, 89, 291, 50, 14);
  AddControl(IDCANCEL, "Button", "Cancel", kTabStop, 142, 291, 50, 14);
  AddControl(kHelpButton, "Button", "Help", kTabStop, 195, 291, 50, 14);
  AddControl(kTabControl, WC_TABCONTROL, "", kTabStop, 4, 7, 321, 277);
  m_icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kPaletteIcon));
}

CPaletteDlg::~CPaletteDlg() {
  // The pick helpers must not find a palette that is gone.
  if (g_settings.palette() == this) g_settings.setPalette(nullptr);
  // The comparison keeps a palette that was set later from being cleared by the end of an older
  // one.
  if (g_currentPalette == this) g_currentPalette = nullptr;
  // Happens however the dialog was closed, with OK or with Cancel, as long as there is document
  // data.
  if (g_currentDocData) g_currentDocData->model.writeModelXData();
  // Members are destroyed after this body, so the window goes down while the pages and the tab
  // control still exist as objects.
  if (GetSafeHwnd()) DestroyWindow();
  if (m_icon) ::DestroyIcon(m_icon);
}

CPropertyPage* CPaletteDlg::page(int index) const {
  // The result is also null before OnInitDialog has filled the slots. The palette keeps ownership
  // of the page.
  if (index < 0 || index >= kPageCount) return nullptr;
  return m_pages[static_cast<std::size_t>(index)].get();
}

BOOL CPaletteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_icon, TRUE);
  // The tab control must be attached first: it receives the image list, and the pages are created
  // as its children.
  m_tabs.SubclassDlgItem(kTabControl, this);
  // The mask colour equals the grey background of the tab images, which makes that background
  // transparent.
  if (m_images.Create(kPaletteTabImages, 16, 1, RGB(192, 192, 192))) m_tabs.SetImageList(&m_images);
  for (int i = 0; i < kPageCount; ++i) {
    auto& slot = m_pages[static_cast<std::size_t>(i)];
    slot = newPage(i);
    slot->Create(slot->GetTemplateId(), &m_tabs);
    const std::string title = moduleText(kTitles[i].section, "Title", kTitles[i].title);
    m_tabs.addPage(title.c_str(), slot.get(), i);
  }
  m_tabs.positionPages(-1);
  // A hand-edited CurTab outside the six pages opens the first one.
  if (g_settings.CurTab < 0 || g_settings.CurTab >= kPageCount) g_settings.CurTab = kCreate;
  m_tabs.selectPage(g_settings.CurTab);
  SetWindowText(moduleText("DIALOG", "Title", "OV\xC2\xB7Vuzad").c_str());
  SetDlgItemText(IDOK, moduleText("DIALOG", "OK", "OK").c_str());
  SetDlgItemText(IDCANCEL, moduleText("DIALOG", "Cancel", "Cancel").c_str());
  SetDlgItemText(kHelpButton, moduleText("DIALOG", "Help", "Help").c_str());

  if (m_menu.LoadMenu(kPaletteMenu)) {
    SetMenu(&m_menu);
    // Entries are found by position, here and in the pop-ups below, so these calls depend on the
    // order of entries in the menu resource.
    relabel(m_menu, 0, "File", "&File");
    relabel(m_menu, 1, "View", "&View");
    relabel(m_menu, 2, "?", "?");
    if (CMenu* file = m_menu.GetSubMenu(0)) {
      relabel(*file, 0, "LoadSettings", "&Load settings");
      relabel(*file, 1, "SaveSettings", "&Save settings");
    }
    if (CMenu* view = m_menu.GetSubMenu(1)) relabel(*view, 0, "Toolbar", "&Toolbar");
    if (CMenu* help = m_menu.GetSubMenu(2)) {
      relabel(*help, 0, "Help", "&Help");
      relabel(*help, 1, "About", "&About");
    }
    m_menu.CheckMenuItem(kCmdViewToolbar, MF_BYCOMMAND | MF_CHECKED);
  }

  // Without its tool bar the palette still registers for picks, brings the
  // snaps back and lays its buttons out: only the bar is missing.
  const bool bar = m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0),
                                      kFirstBar) &&
                   m_toolBar.LoadToolBar(kPaletteToolBar);
  if (bar) {
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_ALIGN_TOP);
    showToolbar(true);
  } else {
    // The bar window can exist even though loading its buttons failed; it would otherwise stay
    // behind as an empty strip.
    if (m_toolBar.GetSafeHwnd()) m_toolBar.DestroyWindow();
    m_toolbarShown = false;
    m_menu.CheckMenuItem(kCmdViewToolbar, MF_BYCOMMAND | MF_UNCHECKED);
  }
  g_settings.setPalette(this);
  if (g_settings.PerpendicularOnProjection) activatePerpOsnap();
  if (g_settings.Point) activatePointOsnap();
  if (g_settings.Connection) activateConnectionOsnap();
  // Has to come after showToolbar has moved the buttons down and before layoutButtons moves them
  // sideways. Read any later, a shifted place could be stored as home.
  takeButtonPositions();
  layoutButtons(g_settings.CurTab);
  return TRUE;
}

void CPaletteDlg::takeButtonPositions() {
  m_cancelHome = topLeftInClient(*this, IDCANCEL);
  m_helpHome = topLeftInClient(*this, kHelpButton);
  // Only x changes: a home x of 240 gives a shifted x of 203.
  m_cancelShifted = POINT{m_cancelHome.x - kShift, m_cancelHome.y};
  m_helpShifted = POINT{m_helpHome.x - kShift, m_helpHome.y};
  m_positionsTaken = true;
}

void CPaletteDlg::moveButton(int id, POINT to) {
  if (CWnd* button = GetDlgItem(id))
    button->SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPaletteDlg::layoutButtons(int index) {
  CWnd* ok = GetDlgItem(IDOK);
  if (!ok) return;
  switch (index) {
    case kCreate:
    case kEdit:
    case kMainPointData:
    case kDelete:
      ok->ShowWindow(SW_HIDE);
      // The targets are absolute positions, so calling this twice for the same kind of page does
      // not move the buttons twice.
      moveButton(IDCANCEL, m_cancelShifted);
      moveButton(kHelpButton, m_helpShifted);
      break;
    case kObserveLimits:
    case kSetup:
      ok->ShowWindow(SW_SHOW);
      moveButton(IDCANCEL, m_cancelHome);
      moveButton(kHelpButton, m_helpHome);
      // The strings returned by moduleText are temporaries that live until SetWindowText has
      // returned, so passing c_str() is valid here.
      ok->SetWindowText(index == kObserveLimits ? moduleText("OBSERVE_LIMITS", "Observe", "Observe").c_str()
                                                : moduleText("DIALOG", "OK", "OK").c_str());
      break;
    default:
      break;
  }
  // Moved buttons are repainted at once instead of waiting for the next paint message.
  for (int id : {IDCANCEL, kHelpButton})
    if (CWnd* button = GetDlgItem(id)) {
      button->Invalidate(TRUE);
      button->UpdateWindow();
    }
}

// Measures the strip the bar takes and shifts the children by it. With a strip 28 pixels high,
// n.top is 28 and s.top is 0, so dy is 28 when showing and -28 when hiding, and the window height
// changes by the same 28. Hiding carries the bar itself up with the other children, out of the
// client area. Calls must alternate between true and false, as a repeated value would shift
// everything again.
void CPaletteDlg::showToolbar(bool show) {
  RECT s{};
  GetClientRect(&s);
  RECT n{};
  // reposQuery only computes the area left over by the bars and moves nothing. It must run before
  // the children and the window change, because all offsets below derive from it.
  RepositionBars(kFirstBar, kLastBar, 0, reposQuery, &n, nullptr, TRUE);
  const int sign = show ? 1 : -1;
  const int dx = sign * (n.left - s.left);
  const int dy = sign * (n.top - s.top);
  // SWP_NOZORDER matters for the walk too: the children keep their order, so GetNextChild neither
  // skips nor repeats one.
  for (HWND c = GetNextChild(m_hWnd, nullptr); c; c = GetNextChild(m_hWnd, c)) {
    RECT r{};
    ::GetWindowRect(c, &r);
    ScreenToClient(&r);
    ::SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  }
  // The stored places follow the children, or the next layoutButtons would put Cancel and Help
  // back at the old height. During OnInitDialog they are not taken yet, and takeButtonPositions
  // reads them after the shift.
  if (m_positionsTaken) {
    for (POINT* p : {&m_cancelHome, &m_cancelShifted, &m_helpHome, &m_helpShifted}) {
      p->x += dx;
      p->y += dy;
    }
  }
  RECT w{};
  GetWindowRect(&w);
  w.right += sign * ((s.right - s.left) - (n.right - n.left));
  w.bottom += sign * ((s.bottom - s.top) - (n.bottom - n.top));
  SetWindowPos(nullptr, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_NOZORDER | SWP_NOREDRAW);
  if (show) {
    // The loop above moved the bar along with the other children; this docks it at the top again.
    RepositionBars(kFirstBar, kLastBar, 0, reposDefault, nullptr, nullptr, TRUE);
    // Brings the image list and the pressed tool bar button in line with the stored mode; any
    // TxtOnTabs other than 0 means text only.
    onTabLabelMode(g_settings.TxtOnTabs == 0 ? kCmdTabsWithIcons : kCmdTabsTextOnly);
  }
  // The moves above suppress drawing, so the dialog is repainted once here.
  RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPaletteDlg::onTabLabelMode(UINT commandId) {
  const bool icons = commandId == kCmdTabsWithIcons;
  if (!icons && commandId != kCmdTabsTextOnly) return;
  g_settings.TxtOnTabs = icons ? 0 : 1;
  if (icons) {
    // Text-only mode merely detaches the list; m_images keeps the pictures, so they can be
    // attached again.
    if (!m_tabs.GetImageList()) m_tabs.SetImageList(&m_images);
  } else {
    m_tabs.SetImageList(nullptr);
  }
  if (m_toolBar.GetSafeHwnd()) {
    m_toolBar.PressButton(kCmdTabsWithIcons, icons);
    m_toolBar.PressButton(kCmdTabsTextOnly, !icons);
  }
  m_tabs.Invalidate(TRUE);
}

void CPaletteDlg::onViewToolbar() {
  m_toolbarShown = !m_toolbarShown;
  showToolbar(m_toolbarShown);
  m_menu.CheckMenuItem(kCmdViewToolbar, MF_BYCOMMAND | (m_toolbarShown ? MF_CHECKED : MF_UNCHECKED));
  // The drawing shows again where the palette was.
  if (CView* view = acedGetAcadDwgView()) view->Invalidate(TRUE);
}

void CPaletteDlg::onOkButton() {
  // Elsewhere OK ends the dialog with IDOK; on the limits page the same button carries out the
  // check.
  if (m_tabs.GetCurSel() != kObserveLimits) {
    EndDialog(IDOK);
    return;
  }
  // "Observe": the palette stays open.
  CPageLimits observer;
  // The page object here never gets a window; what to highlight comes from the settings, not from
  // its controls.
  observer.highlightOutOfLimits(highlightMaskFromSettings());
}

void CPaletteDlg::onHelp() { showHelpTopic(nullptr, "Main"); }

void CPaletteDlg::onLoadSettings() {
  // Description and pattern are separated by a bar and a double bar ends the list, so a translated
  // text has to keep these bars.
  const std::string filter = moduleText("MENU", "LoadSettings_INI_files", "INI files  (*.INI)|*.INI||");
  CFileDialog dialog(TRUE, "", nullptr, OFN_HIDEREADONLY, filter.c_str());
  if (dialog.DoModal() == IDOK) readSettings(dialog.GetPathName().GetString());
  buildAttributeLayerTable();
}

void CPaletteDlg::onSaveSettings() {
  const std::string filter = moduleText("MENU", "SaveSettings_INI_files", "INI files  (*.INI)|*.INI||");
  CFileDialog dialog(FALSE, "", nullptr, OFN_HIDEREADONLY, filter.c_str());
  if (dialog.DoModal() == IDOK) saveSettings(dialog.GetPathName().GetString());
  buildAttributeLayerTable();
}

BOOL CPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    // Handled before CDialog sees it, because the base class would close the dialog on IDOK, even
    // for "Observe". Cancel takes the default branch to the base class.
    case IDOK:
      onOkButton();
      return TRUE;
    // The Help button and the menu entry share id 9, so this case serves both.
    case kCmdHelp:
      onHelp();
      return TRUE;
    case kCmdLoadSettings:
      onLoadSettings();
      return TRUE;
    case kCmdSaveSettings:
      onSaveSettings();
      return TRUE;
    case kCmdTabsWithIcons:
    case kCmdTabsTextOnly:
      onTabLabelMode(LOWORD(wParam));
      return TRUE;
    case kCmdViewToolbar:
      onViewToolbar();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CPaletteDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class does not know this message and its default answer would be 0, meaning no.
  if (message == WM_KEEPFOCUS) return TRUE;
  return CDialog::WindowProc(message, wParam, lParam);
}
