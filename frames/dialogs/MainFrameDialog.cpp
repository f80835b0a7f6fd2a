// The frame dialog itself: its controls and layout, the command bars and the
// rebar state they keep, the tabs, the units, and the ways out.

#include "frames/dialogs/MainFrameDialog.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameApp.h"
#include "frames/dialogs/MapTab.h"
#include "frames/dialogs/PlanTab.h"
#include "frames/dialogs/Preview.h"
#include "framework/OvInvoce.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/WinApp.h"
#include "platform/uikits/CommandBarTheme.h"

namespace {

// The bars: the menu bar, two tool bars in a rebar, its band layout in the
// registry.
constexpr UINT kBarMenu = 0xE800, kBarTools1 = 0xE80A, kBarTools2 = 0xE80B, kBarRebar = 0xE804;
// LoadState in CreateCommandBars and SaveState in canClose must use the same section, or the
// layout the user left is not found again.
constexpr const char* kRebarSection = "COKHVDerIruduviduv.ReBarState";

// The buttons that ShowButtonRow hides and shifts. kTogglePreview is not among them, so the
// preview panel can still be switched while the row is hidden.
constexpr int kButtonIds[] = {COKHVDerIruduviduv::kHelpButton, COKHVDerIruduviduv::kPreviewButton,
                              COKHVDerIruduviduv::kInsertButton, COKHVDerIruduviduv::kEndButton};

}  // namespace

// Only the dialog template is built here, in dialog units; the windows appear later, and
// OnInitDialog fills in the empty captions. The five buttons run from 112 to 308 in a width of
// 420, so their middle lies at 210, half the width.
COKHVDerIruduviduv::COKHVDerIruduviduv(CWnd* hostWindow, cFrameDocCntx& context)
    : COVFrameTabOwner(IDD, hostWindow), context_(context) {
  loadFrameTexts();
  SetTemplate("Veroduduvu", 420, 290, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  // The button row is centred: its buttons move by half the width change.
  AddControl(kTabs, WC_TABCONTROL, "", tab, 4, 4, 200, 252, "tabs");
  AddControl(kPreviewFrame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 208, 4, 208, 252);
  AddControl(kHelpButton, "Button", "", tab, 112, 272, 40, 14, "help");
  AddControl(kPreviewButton, "Button", "", tab, 158, 272, 40, 14, "preview");
  AddControl(kTogglePreview, "Button", "", tab | BS_BITMAP, 204, 272, 12, 14, "toggle");
  AddControl(kInsertButton, "Button", "", tab | BS_DEFPUSHBUTTON, 222, 272, 40, 14, "insert");
  AddControl(kEndButton, "Button", "", tab, 268, 272, 40, 14, "end");
}

// Defined here and not in the header because the unique_ptr members hold types that the header
// only declares. Their destructors need the full definitions included above.
COKHVDerIruduviduv::~COKHVDerIruduviduv() = default;

// The order of the steps matters. CheckUnits fills the context and modelSpace_, which the pages
// and the preview use. The preview view must exist before SetResizeRules anchors it, and the
// anchors must exist before CreateCommandBars shifts them. The collapsed states come last, because
// they change a finished layout.
BOOL COKHVDerIruduviduv::OnInitDialog() {
  COVDlgBasis::OnInitDialog();
  CheckUnits();
  previewFrame_.SubclassDlgItem(kPreviewFrame, this);
  previewFrame_.SetWindowText(frameText("RsTxPreview").c_str());

  // Both tabs inside the tab control's display area; the one shown last
  // is shown again.
  tabs_.SubclassDlgItem(kTabs, this);
  // The clipping styles keep the tab control from painting over the pages, which are its child
  // windows.
  tabs_.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  mapTab_ = std::make_unique<CTabPageOptionen>(*this, context_);
  mapTab_->Create(CTabPageOptionen::IDD, &tabs_);
  planTab_ = std::make_unique<CTabPageGestaltung>(*this, context_);
  planTab_->Create(CTabPageGestaltung::IDD, &tabs_);
  // The index is what counts, not the order of creation: 0 is the plan page and 1 the map page.
  // onMapTab and the stored lastTab depend on it.
  tabs_.InsertItem(0, frameText("RsTxTabDesign").c_str(), planTab_->m_hWnd);
  tabs_.InsertItem(1, frameText("RsTxTabExtendOptions").c_str(), mapTab_->m_hWnd);
  tabs_.SetPosition(xtpTabPositionRight);
  tabs_.ShowIcons(FALSE);
  // A stored value other than 1 falls back to the plan page, so a damaged setting cannot select a
  // tab that does not exist.
  showTab(context_.lastTab == 1 ? 1 : 0);

  createPreview();
  SetResizeRules();
  SetPlacementSection(context_.userIniPath, "DerIruduviduv");
  SetMinSize(CSize(320, 300));
  CXTPPaintManager::SetCustomTheme(new CXTPReBarPaintManager<CXTPDefaultTheme>);
  CreateCommandBars();
  SetCommandTexts();
  UpdateCaption();
  SetDlgItemText(kPreviewButton, frameText("RSBtnPreview").c_str());
  SetDlgItemText(kInsertButton, frameText("RSBtnInsert").c_str());
  SetDlgItemText(kHelpButton, frameText("RsBtnHelp").c_str());
  SetDlgItemText(kEndButton, frameText("RSBtnEnd").c_str());
  tips_.Create(this);
  const std::pair<int, const char*> tips[] = {{kPreviewButton, "RSTtBtnPreview"},
                                              {kInsertButton, "RSTtBtnPreview"},
                                              {kHelpButton, "TtHelp"},
                                              {kEndButton, "TtVeroduduvuEnd"}};
  for (const auto& [id, key] : tips) tips_.AddTool(GetDlgItem(id), frameText(key).c_str());
  // Called only to hide the row. The template already shows it, and since ShowButtonRow shifts by
  // relative amounts, a call with true here would take another 20 pixels from the tabs.
  if (context_.toolBar == 0) ShowButtonRow(false);
  if (context_.rightPaneExpanded) {
    setToggleImage(kBitmapArrowLeft);
  } else {
    // Without measuring, the window keeps its size and the stored rightPaneSize survives, so a
    // later expand still restores the width the panel had when the user hid it.
    CollapsePreviewPanel(false);
    setToggleImage(kBitmapArrowRight);
  }
  return TRUE;
}

// The four numbers are the shares of a size change that the left, top, right and bottom edges
// follow. If the window grows by 100 pixels in width, the right edge of the tabs and the left edge
// of the panel move by 40, the panel's right edge by 100 and the buttons by 50. ExpandPreviewPanel
// runs this again to undo the collapsed anchoring.
void COKHVDerIruduviduv::SetResizeRules() {
  SetResize(kTabs, 0, 0, 0.4, 1);
  for (int id : {kPreviewButton, kInsertButton, kHelpButton, kEndButton, kTogglePreview})
    SetResize(id, 0.5, 1, 0.5, 1);
  SetResize(kPreviewFrame, 0.4, 0, 1, 1);
  SetResize(kPreviewView, 0.4, 0, 1, 1);
  // What the expanded panel keeps between itself and the tabs and the edge.
  CRect tabs = controlRect(kTabs), frame = controlRect(kPreviewFrame), client;
  GetClientRect(&client);
  // Measured from the controls themselves, so the panel must stand in its expanded place when this
  // runs. ExpandPreviewPanel places the panel again from these two distances.
  panelGap_ = frame.left - tabs.right;
  panelMargin_ = client.right - frame.right;
}

CRect COKHVDerIruduviduv::controlRect(int id) const {
  CRect rect;
  if (CWnd* control = GetDlgItem(id)) {
    // GetWindowRect gives screen coordinates; callers place child windows and therefore need them
    // relative to the dialog.
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  return rect;
}

void COKHVDerIruduviduv::setToggleImage(UINT bitmapId) {
  // The old bitmap is deleted first, since loading into an object that still holds a handle would
  // lose it. The button does not take over the bitmap it is given, so the member has to keep it
  // alive as long as it is shown.
  toggleImage_.DeleteObject();
  toggleImage_.LoadBitmap(bitmapId);
  if (auto* button = static_cast<CButton*>(GetDlgItem(kTogglePreview)))
    button->SetBitmap(static_cast<HBITMAP>(toggleImage_.GetSafeHandle()));
}

void COKHVDerIruduviduv::layout() { ResizeLayout(); }

template <typename Action>
void COKHVDerIruduviduv::withBarProfile(Action action) {
  CWinApp* app = AfxGetApp();
  const char* key = app->m_pszRegistryKey;
  const char* profile = app->m_pszProfileName;
  app->m_pszRegistryKey = "Orvane Vuridaz";
  app->m_pszProfileName = "OV-HORTAVO\\2007\\MapFrame";
  action();
  app->m_pszRegistryKey = key;
  app->m_pszProfileName = profile;
}

// The tool bars are created before the rebar that takes them in, and its saved state is loaded
// only once the bands exist for it to arrange. The layout is calculated after that, because the
// restored arrangement determines how much height the bars need.
void COKHVDerIruduviduv::CreateCommandBars() {
  InitCommandBars();
  CXTPCommandBars* bars = GetCommandBars();
  if (CXTPMenuBar* menu = bars->SetMenu(kMenuMain, kBarMenu)) menu->SetStretched(TRUE);
  bars->EnableDocking();
  CXTPToolBar* tools1 = bars->Add(kBarTools1, kToolBarMain);
  CXTPToolBar* tools2 = bars->Add(kBarTools2, kToolBarMapArea);
  CXTPReBar* rebar = bars->CreateReBar(kBarRebar, RBS_BANDBORDERS);
  if (rebar) {
    // RBBS_BREAK starts each tool bar on a new line of the rebar. A tool bar that could not be
    // created is skipped.
    for (CXTPToolBar* bar : {tools1, tools2})
      if (bar) rebar->AddToolBar(bar, RBBS_BREAK | RBBS_GRIPPERALWAYS);
    withBarProfile([rebar] { rebar->LoadState(kRebarSection); });
  }
  // The bars take the top of the dialog: the controls below them move down.
  const int height = bars->RecalcLayout();
  for (int id : {static_cast<int>(kTabs), static_cast<int>(kPreviewFrame), static_cast<int>(kPreviewView)})
    OffsetResize(id, 0, height, 0, 0);
  SetResize(kBarMenu, 0, 0, 1, 0);
  SetResize(kBarRebar, 0, 0, 1, 0);
  layout();
}

// Answers false until the tab control has a window, so it can be asked early.
bool COKHVDerIruduviduv::onMapTab() const { return tabs_.m_hWnd && tabs_.GetCurSel() == 1; }

void COKHVDerIruduviduv::showTab(int index) {
  tabs_.SetCurSel(index);
  // Remembered in the context, from which OnInitDialog picks the page to start with.
  context_.lastTab = index;
}

BOOL COKHVDerIruduviduv::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only a page change of the dialog's own tab control is handled here. Control ids need not be
  // unique among notifications, so the code is checked as well.
  if (header && header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
    showTab(tabs_.GetCurSel());
    if (result) *result = 0;
    return TRUE;
  }
  return COVDlgBasis::OnNotify(wParam, lParam, result);
}

// Settles the unit before the frame settings are read, because they are kept per unit. LUNITS 3
// and 4 are the engineering and architectural formats, which count in feet and inches.
void COKHVDerIruduviduv::CheckUnits() {
  cOvInvoce().GetUserIniFile("OVAX_VERODUDUVU", "Veroduduvu.ini", context_.userIniPath);
  lunits_ = GetSysVarShort("LUNITS");
  context_.ReadUnitSettings();
  if ((lunits_ == 3 || lunits_ == 4) && context_.inch == 0) {
    // The warning depends on what the drawing used last, the switch does not. With LUNITS 4 and
    // inch 0, a drawingInch of 0 warns and then sets inch to 1; a drawingInch of -1 sets it
    // without a message.
    if (context_.drawingInch != -1) {
      ShowWarning("", frameText("TxEinheitenWarrnung") + " [" + frameText("RsTxUnitZoll") + "] " +
                          frameText("TxEinheitenWarrnung1") + "\n\n" + frameText("TxEinheitenWarrnung2") +
                          " [" + frameText("RsTxUnitM") + "] " + frameText("TxEinheitenWarrnung3") + "\n\n" +
                          frameText("TxEinheitenWarrnung4") + "\n" + frameText("TxEinheitenWarrnung5"));
    }
    context_.inch = 1;
  }
  context_.ReadFrameSettings();
  // Kept for createPreview, which takes the background colour of model space or of the layout
  // accordingly.
  modelSpace_ = !cOvInvoce().IsPaperSpace();
}

void COKHVDerIruduviduv::UpdateCaption() {
  const std::string& file = context_.lastFileName;
  // Either kind of slash ends the folder part, so "C:\plans\a.dat" shows as "a.dat". A name
  // without a slash is shown whole.
  const std::size_t slash = file.find_last_of("\\/");
  SetWindowText(
      (frameText("RsTiTitle") + "-[" + (slash == std::string::npos ? file : file.substr(slash + 1)) + "]")
          .c_str());
}

// Works with relative shifts, so it must be called only when the visibility really changes; two
// calls with the same value would shift everything twice. Hiding gives a change of 20 for the tabs
// and the panel and 10 for the buttons, and showing takes back exactly the same amounts.
void COKHVDerIruduviduv::ShowButtonRow(bool show) {
  for (int id : kButtonIds)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
  // The tabs and the panel give the row its 20 pixels back or take them.
  const int change = show ? -20 : 20;
  for (int id : {static_cast<int>(kTabs), static_cast<int>(kPreviewFrame), static_cast<int>(kPreviewView)})
    OffsetResize(id, 0, 0, 0, change);
  for (int id : kButtonIds) OffsetResize(id, 0, change / 2, 0, 0);
  // The shifts only alter the stored rules; this call moves the windows once, after all of them
  // are set.
  layout();
  Invalidate(TRUE);
}

bool COKHVDerIruduviduv::canClose() {
  // The bars or the rebar may be missing if their creation failed; only the saving of the band
  // layout is skipped then.
  if (CXTPReBar* rebar = GetCommandBars() ? GetCommandBars()->GetReBar() : nullptr)
    if (rebar->m_hWnd) withBarProfile([rebar] { rebar->SaveState(kRebarSection); });
  if (mapTab_ && mapTab_->m_hWnd) {
    mapTab_->AskSaveChangedTemplate();
    mapTab_->StoreExpandStates();
  }
  if (!planTab_ || !planTab_->m_hWnd) return true;
  // Taken now: the tab's window is gone by the time the dialog's is destroyed.
  planTab_->StoreExpandStates();
  // Runs before IsFileChanged, so that edits in the current template are dealt with before the
  // file is asked whether it changed.
  planTab_->CheckTemplateChanged();
  if (planTab_->IsFileChanged() &&
      AskQuestion(frameText("QSTxtPlanDefFileChange") + "\n" + frameText("QSTxtChangesSave")))
    planTab_->WritePlanTemplateFile(context_.lastFileName);
  // No still closes: the question was asked.
  return true;
}

void COKHVDerIruduviduv::OnCancel() {
  if (canClose()) EndDialog(IDCANCEL);
}

// Reached for every way of closing, whatever code EndDialog was given, so the settings are written
// here and not in the single commands.
void COKHVDerIruduviduv::onDestroy() {
  if (planTab_ && planTab_->m_hWnd) planTab_->StoreExpandStates();
  context_.WriteFrameSettings();
}

LRESULT COKHVDerIruduviduv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // A modal dialog has to end through EndDialog. The message is not passed on, since default
      // handling would destroy the window without ending the modal loop properly.
      if (canClose()) EndDialog(IDCANCEL);
      return 0;
    case WM_DESTROY:
      // Leaves the switch instead of returning, because the base class must see the message too.
      onDestroy();
      break;
    case WM_KICKIDLE:
      // The modal loop of MFC sends this message when its queue is empty. Returning 0 tells it
      // that no further idle work is wanted until new input arrives.
      UpdateCommandStates();
      return 0;
    default:
      break;
  }
  return COVDlgBasis::WindowProc(message, wParam, lParam);
}
