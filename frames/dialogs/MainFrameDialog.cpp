#include "frames/dialogs/MainFrameDialog.h"

#include <algorithm>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/MapInsertion.h"
#include "frames/core/PlanFrameBuilder.h"
#include "frames/dialogs/FrameApp.h"
#include "frames/dialogs/FrameGroups.h"
#include "frames/dialogs/FrameResources.h"
#include "frames/dialogs/MapGroupItems.h"
#include "frames/dialogs/MapTab.h"
#include "frames/dialogs/PlanTab.h"
#include "frames/dialogs/Preview.h"
#include "framework/HelpFile.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/WinApp.h"
#include "platform/uikits/CommandBarTheme.h"

namespace {

// The bars: the menu bar, two tool bars in a rebar, its band layout in the
// registry.
constexpr UINT kBarMenu = 0xE800, kBarTools1 = 0xE80A, kBarTools2 = 0xE80B, kBarRebar = 0xE804;
constexpr const char* kRebarSection = "COKHVDerIruduviduv.ReBarState";

struct CommandTip {
  UINT id;
  const char* key;
};
constexpr CommandTip kCommandTips[] = {{kCmdPlanTemplatesOpen, "TtPlanBorderTemplOpen"},
                                       {kCmdPlanTemplatesSave, "TtPlanBorderTemplSave"},
                                       {kCmdEnd, "TtVeroduduvuEnd"},
                                       {kCmdPlanInsert, "TtPlanBorderInsert"},
                                       {kCmdPlanDelete, "TtPlanBorderDel"},
                                       {kCmdPlanTemplateNew, "TtPlanBorderTemplSaveNeu"},
                                       {kCmdPlanTemplateDelete, "TtPlanBorderTemplDel"},
                                       {kCmdMapInsert, "TtMapInsert"},
                                       {kCmdMapDelete, "TtMapDelete"},
                                       {kCmdMapDeleteAll, "TtMapAllDelete"},
                                       {kCmdMapAreaPick, "TtMapAreaPick"},
                                       {kCmdMapAreaSelect, "TtMapAreaSelect"},
                                       {kCmdMapAreaAppend, "TtMapAreaAppend"},
                                       {kCmdMapAreaPosition, "TtMapAreaPosition"},
                                       {kCmdMapAreaCopy, "TtMapAreaCopy"},
                                       {kCmdMapTemplateSave, "TtMapTmplSave"},
                                       {kCmdMapTemplateDelete, "TtMapTmplDelete"},
                                       {kCmdMapTemplateDeleteAll, "TtMapTmplDeleteAll"},
                                       {kCmdScaleBar, "TtModulSkalenBandStart"},
                                       {kCmdZoom, "TtZoomDwg"},
                                       {kCmdHelp, "TtHelp"}};

constexpr int kButtonIds[] = {COKHVDerIruduviduv::kHelpButton, COKHVDerIruduviduv::kPreviewButton,
                              COKHVDerIruduviduv::kInsertButton, COKHVDerIruduviduv::kEndButton};

// One entity picked in the drawing, or the null id.
AcDbObjectId pickOneEntity() {
  ads_name ss = {0, 0};
  std::int32_t count = 0;
  AcDbObjectId entity;
  if (acedSSGet("_:S", nullptr, nullptr, nullptr, ss) != RTNORM) return entity;
  if (acedSSLength(ss, &count) == RTNORM && count > 0) {
    ads_name first = {0, 0};
    acedSSName(ss, 0, first);
    acdbGetObjectId(entity, first);
  }
  acedSSFree(ss);
  return entity;
}

}  // namespace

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

COKHVDerIruduviduv::~COKHVDerIruduviduv() = default;

BOOL COKHVDerIruduviduv::OnInitDialog() {
  COVDlgBasis::OnInitDialog();
  CheckUnits();
  previewFrame_.SubclassDlgItem(kPreviewFrame, this);
  previewFrame_.SetWindowText(frameText("RsTxPreview").c_str());

  // Both tabs inside the tab control's display area; the one shown last
  // is shown again.
  tabs_.SubclassDlgItem(kTabs, this);
  tabs_.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  mapTab_ = std::make_unique<CTabPageOptionen>(*this, context_);
  mapTab_->Create(CTabPageOptionen::IDD, &tabs_);
  planTab_ = std::make_unique<CTabPageGestaltung>(*this, context_);
  planTab_->Create(CTabPageGestaltung::IDD, &tabs_);
  tabs_.InsertItem(0, frameText("RsTxTabDesign").c_str(), planTab_->m_hWnd);
  tabs_.InsertItem(1, frameText("RsTxTabExtendOptions").c_str(), mapTab_->m_hWnd);
  tabs_.SetPosition(xtpTabPositionRight);
  tabs_.ShowIcons(FALSE);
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
  if (context_.toolBar == 0) ShowButtonRow(false);
  if (context_.rightPaneExpanded) {
    setToggleImage(kBitmapArrowLeft);
  } else {
    CollapsePreviewPanel(false);
    setToggleImage(kBitmapArrowRight);
  }
  return TRUE;
}

void COKHVDerIruduviduv::SetResizeRules() {
  SetResize(kTabs, 0, 0, 0.4, 1);
  for (int id : {kPreviewButton, kInsertButton, kHelpButton, kEndButton, kTogglePreview})
    SetResize(id, 0.5, 1, 0.5, 1);
  SetResize(kPreviewFrame, 0.4, 0, 1, 1);
  SetResize(kPreviewView, 0.4, 0, 1, 1);
  // What the expanded panel keeps between itself and the tabs and the edge.
  CRect tabs = controlRect(kTabs), frame = controlRect(kPreviewFrame), client;
  GetClientRect(&client);
  panelGap_ = frame.left - tabs.right;
  panelMargin_ = client.right - frame.right;
}

CRect COKHVDerIruduviduv::controlRect(int id) const {
  CRect rect;
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  return rect;
}

void COKHVDerIruduviduv::setToggleImage(UINT bitmapId) {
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

void COKHVDerIruduviduv::CreateCommandBars() {
  InitCommandBars();
  CXTPCommandBars* bars = GetCommandBars();
  if (CXTPMenuBar* menu = bars->SetMenu(kMenuMain, kBarMenu)) menu->SetStretched(TRUE);
  bars->EnableDocking();
  CXTPToolBar* tools1 = bars->Add(kBarTools1, kToolBarMain);
  CXTPToolBar* tools2 = bars->Add(kBarTools2, kToolBarMapArea);
  CXTPReBar* rebar = bars->CreateReBar(kBarRebar, RBS_BANDBORDERS);
  if (rebar) {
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

void COKHVDerIruduviduv::SetCommandTexts() {
  CXTPCommandBars* bars = GetCommandBars();
  for (int b = 0; b < bars->GetCount(); ++b) {
    CXTPControls* controls = bars->GetAt(b)->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
      for (const CommandTip& tip : kCommandTips)
        if (controls->GetAt(i)->GetID() == static_cast<int>(tip.id))
          controls->GetAt(i)->SetTooltip(frameText(tip.key).c_str());
  }
  if (CXTPMenuBar* menu = bars->GetMenuBar()) setFrameMenuTexts(*menu->GetControls(), context_.toolBar != 0);
}

void COKHVDerIruduviduv::OnTogglePreviewPanel() {
  if (context_.rightPaneExpanded) {
    CollapsePreviewPanel(true);
    setToggleImage(kBitmapArrowRight);
  } else {
    ExpandPreviewPanel();
    setToggleImage(kBitmapArrowLeft);
  }
  context_.rightPaneExpanded = context_.rightPaneExpanded ? 0 : 1;
  Invalidate(TRUE);
}

void COKHVDerIruduviduv::CollapsePreviewPanel(bool measure) {
  const CRect frame = controlRect(kPreviewFrame);
  GetDlgItem(kPreviewFrame)->ShowWindow(SW_HIDE);
  if (CViewVorschau* view = PreviewView()) view->ShowWindow(SW_HIDE);
  // The tabs take the panel's place and follow the whole width change.
  CRect tabs = controlRect(kTabs);
  tabs.right = frame.right;
  tabs_.MoveWindow(&tabs, FALSE);
  SetResize(kTabs, 0, 0, 1, 1);
  if (!measure) {
    layout();
    return;
  }
  CRect window;
  GetWindowRect(&window);
  int width = window.Width() - frame.Width() + 1;
  context_.rightPaneSize = frame.Width();
  if (width < 320) {
    width = 321;
    context_.rightPaneSize = std::max(0, static_cast<int>(window.Width()) - 320);
  }
  MoveWindow(window.left, window.top, width, window.Height());
}

void COKHVDerIruduviduv::ExpandPreviewPanel() {
  // The tabs keep their width while the window grows by the panel's.
  SetResize(kTabs, 0, 0, 0, 1);
  CRect window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.Width() + context_.rightPaneSize, window.Height());
  CRect client, tabs = controlRect(kTabs), frame = controlRect(kPreviewFrame);
  GetClientRect(&client);
  frame.left = tabs.right + panelGap_;
  frame.right = std::max(frame.left, client.right - panelMargin_);
  GetDlgItem(kPreviewFrame)->MoveWindow(&frame, FALSE);
  CRect view = frame;
  view.DeflateRect(20, 20);
  if (CViewVorschau* preview = PreviewView()) preview->MoveWindow(&view, FALSE);
  SetResizeRules();
  GetDlgItem(kPreviewFrame)->ShowWindow(SW_SHOW);
  if (CViewVorschau* preview = PreviewView()) preview->ShowWindow(SW_SHOW);
  RepaintPreview();
}

bool COKHVDerIruduviduv::onMapTab() const { return tabs_.m_hWnd && tabs_.GetCurSel() == 1; }

void COKHVDerIruduviduv::showTab(int index) {
  tabs_.SetCurSel(index);
  context_.lastTab = index;
}

BOOL COKHVDerIruduviduv::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
    showTab(tabs_.GetCurSel());
    if (result) *result = 0;
    return TRUE;
  }
  return COVDlgBasis::OnNotify(wParam, lParam, result);
}

void COKHVDerIruduviduv::UpdateCommandStates() {
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
}

UINT COKHVDerIruduviduv::planIconSet() const {
  if (!planTab_ || !planTab_->m_hWnd) return kToolBarMain;
  const bool templ = planTab_->IsTemplateChanged() != 0, file = planTab_->IsFileChanged();
  return templ && file ? kIconsBothChanged
         : templ       ? kIconsTemplateChanged
         : file        ? kIconsFileChanged
                       : kToolBarMain;
}

void COKHVDerIruduviduv::showIconSet(UINT icons) {
  const std::vector<UINT>& commands = frameToolBar(kToolBarMain);
  if (CXTPCommandBars* bars = GetCommandBars())
    bars->GetImageManager()->SetIcons(icons, commands.data(), static_cast<int>(commands.size()),
                                      CSize(16, 15));
}

BOOL COKHVDerIruduviduv::OnUpdateCommand(UINT id, CCmdUI& ui) {
  static constexpr UINT kPlanTabCommands[] = {
      kCmdPlanTemplatesOpen, kCmdPlanTemplatesSave, kCmdPlanTemplatesSaveAs, kCmdPlanInsert,
      kCmdPlanDelete,        kCmdPlanTemplateNew,   kCmdPlanTemplateDelete};
  static constexpr UINT kMapTabCommands[] = {
      kCmdMapInsert,     kCmdMapDelete,       kCmdMapDeleteAll, kCmdMapAreaPick,   kCmdMapAreaSelect,
      kCmdMapAreaAppend, kCmdMapAreaPosition, kCmdMapAreaCopy,  kCmdMapAreaRotate, kCmdMapTemplateSave};
  const auto among = [id](const auto& commands) {
    return std::find(std::begin(commands), std::end(commands), id) != std::end(commands);
  };
  const bool map = onMapTab();
  if (among(kPlanTabCommands)) {
    ui.Enable(!map);
    // Red images for what is not stored yet: the template or the file.
    if (!map && (id == kCmdPlanTemplatesSave || id == kCmdPlanTemplateNew)) showIconSet(planIconSet());
    if (id == kCmdPlanTemplatesSave && tips_.m_hWnd)
      tips_.UpdateTipText(frameText(map ? "TtMapInsert" : "TtPlanBorderInsert").c_str(),
                          GetDlgItem(kInsertButton));
    return TRUE;
  }
  if (among(kMapTabCommands)) {
    ui.Enable(map);
    // The map template not stored yet; the plan rules choose the set on the plan tab.
    if (map && id == kCmdMapTemplateSave)
      showIconSet(mapTab_ && mapTab_->m_hWnd && mapTab_->IsTemplateChanged() ? kIconsMapChanged
                                                                             : kToolBarMain);
    return TRUE;
  }
  switch (id) {
    case kCmdMapTemplateDelete:
    case kCmdMapTemplateDeleteAll:
      // Deleting the chosen template is for the map tab; deleting all for both.
      if ((id == kCmdMapTemplateDelete && !map) || !mapTab_ || !mapTab_->m_hWnd)
        ui.Enable(FALSE);
      else
        mapTab_->OnUpdateStoredTemplateCmd(&ui);
      return TRUE;
    case kCmdButtonRow:
      ui.SetCheck(context_.toolBar ? 1 : 0);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL COKHVDerIruduviduv::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (code == CN_UPDATE_COMMAND_UI && extra) return OnUpdateCommand(id, *static_cast<CCmdUI*>(extra));
  return COVDlgBasis::OnCmdMsg(id, code, extra, handlerInfo);
}

void COKHVDerIruduviduv::CheckUnits() {
  cOvInvoce().GetUserIniFile("OVAX_VERODUDUVU", "Veroduduvu.ini", context_.userIniPath);
  lunits_ = GetSysVarShort("LUNITS");
  context_.ReadUnitSettings();
  if ((lunits_ == 3 || lunits_ == 4) && context_.inch == 0) {
    if (context_.drawingInch != -1) {
      ShowWarning("", frameText("TxEinheitenWarrnung") + " [" + frameText("RsTxUnitZoll") + "] " +
                          frameText("TxEinheitenWarrnung1") + "\n\n" + frameText("TxEinheitenWarrnung2") +
                          " [" + frameText("RsTxUnitM") + "] " + frameText("TxEinheitenWarrnung3") + "\n\n" +
                          frameText("TxEinheitenWarrnung4") + "\n" + frameText("TxEinheitenWarrnung5"));
    }
    context_.inch = 1;
  }
  context_.ReadFrameSettings();
  modelSpace_ = !cOvInvoce().IsPaperSpace();
}

void COKHVDerIruduviduv::UpdateCaption() {
  const std::string& file = context_.lastFileName;
  const std::size_t slash = file.find_last_of("\\/");
  SetWindowText(
      (frameText("RsTiTitle") + "-[" + (slash == std::string::npos ? file : file.substr(slash + 1)) + "]")
          .c_str());
}

void COKHVDerIruduviduv::createPreview() {
  CRect area;
  GetDlgItem(kPreviewFrame)->GetWindowRect(&area);
  ScreenToClient(&area);
  area.DeflateRect(20, 20);
  auto* view = static_cast<CViewVorschau*>(RUNTIME_CLASS(CViewVorschau)->CreateObject());
  // A view that cannot be created has deleted itself; the dialog works without its preview.
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, this, kPreviewView)) return;
  foldDrawing_ = std::make_unique<CGrfFaltMarken>();
  planDrawing_ = std::make_unique<CGrfkVeroduduvu>();
  planDrawing_->Connect(&context_.plan, foldDrawing_.get());
  // The drawing area's background; lines in its contrast colour.
  AcColorSettings colors;
  acedGetCurrentColors(&colors);
  const COLORREF background =
      static_cast<COLORREF>(modelSpace_ ? colors.dwGfxModelBkColor : colors.dwGfxLayoutBkColor);
  planDrawing_->SetColors(background, contrastColor(background, background));
  view->SetDrawable(planDrawing_.get());
  view->OnInitialUpdate();
}

CViewVorschau* COKHVDerIruduviduv::PreviewView() const {
  CWnd* view = m_hWnd ? CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kPreviewView)) : nullptr;
  return view && view->IsKindOf(RUNTIME_CLASS(CViewVorschau)) ? static_cast<CViewVorschau*>(view) : nullptr;
}

void COKHVDerIruduviduv::RepaintPreview() {
  if (CViewVorschau* view = PreviewView()) view->Invalidate(TRUE);
}

void COKHVDerIruduviduv::ShowButtonRow(bool show) {
  for (int id : kButtonIds)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
  // The tabs and the panel give the row its 20 pixels back or take them.
  const int change = show ? -20 : 20;
  for (int id : {static_cast<int>(kTabs), static_cast<int>(kPreviewFrame), static_cast<int>(kPreviewView)})
    OffsetResize(id, 0, 0, 0, change);
  for (int id : kButtonIds) OffsetResize(id, 0, change / 2, 0, 0);
  layout();
  Invalidate(TRUE);
}

void COKHVDerIruduviduv::HideForPicking() {
  if (CWnd* host = HostWindow()) {
    host->EnableWindow(TRUE);
    host->SetFocus();
  }
  ShowWindow(SW_HIDE);
}

void COKHVDerIruduviduv::ShowAfterPicking() {
  ShowWindow(SW_SHOW);
  SetFocus();
  if (CWnd* host = HostWindow()) host->EnableWindow(FALSE);
  EnableWindow(TRUE);
}

int COKHVDerIruduviduv::PickPosition(CPoint2D& point) {
  HideForPicking();
  const double f = cOvInvoce().IsPaperSpace() ? 1.0 : 1.0 / context_.plotScaleRatio;
  const int placed = context_.plan.Insert(point, f, 0, 0, 0);
  ShowAfterPicking();
  return placed;
}

void COKHVDerIruduviduv::InsertPlanFrame(int preview) { ::InsertPlanFrame(*this, context_, preview); }

void COKHVDerIruduviduv::InsertMap(int preview) { ::InsertMap(*this, context_, context_.map, preview); }

void COKHVDerIruduviduv::UpdateMapPage() {
  if (!mapTab_ || !mapTab_->m_hWnd) return;
  // The reference is the template as the rows show it: what they normalise
  // (a style the drawing lacks, the layer system's layer) is no change.
  mapTab_->RefreshGrid();
  mapTab_->AcceptCurrentTemplate();
}

void COKHVDerIruduviduv::DeleteMap() {
  HideForPicking();
  const AcDbObjectId entity = pickOneEntity();
  const std::string group = entity.isNull() ? std::string() : FindFrameGroup("OVAX_MAP_DICT", entity);
  if (!group.empty()) {
    if (AskYesNo(frameText("TxMapErase")))
      EraseFrameGroup("OVAX_MAP_DICT", group);
    else
      ReleaseFrameGroup("OVAX_MAP_DICT", group);
  }
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

void COKHVDerIruduviduv::DeleteAllMaps() {
  if (!AskQuestion(frameText("QSTxtAllMapDelete"))) return;
  EraseAllFrameGroups("OVAX_MAP_DICT");
  HideForPicking();
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

void COKHVDerIruduviduv::StartScaleBar() {
  HideForPicking();
  ov::ResBufPtr call(acutBuildList(RTSTR, "ovax_strichlatteA", 0));
  resbuf* answer = nullptr;
  int status = acedInvoke(call.get(), &answer);
  acutRelRb(answer);
  answer = nullptr;
  if (status == RTERROR) {
    // The module is not loaded yet.
    if (cOvInvoce().XLoad("ovax_skalenband", "") != RTNORM) {
      ShowAfterPicking();
      ShowError(frameText("TxErrSkalenbandCannotStart") + "\n");
      return;
    }
    status = acedInvoke(call.get(), &answer);
    acutRelRb(answer);
  }
  ShowAfterPicking();
}

void COKHVDerIruduviduv::Zoom() {
  HideForPicking();
  cOvInvoce().ZoomDialog();
  ShowAfterPicking();
}

void COKHVDerIruduviduv::DeletePlanFrame() {
  HideForPicking();
  const AcDbObjectId entity = pickOneEntity();
  // Current frames are anonymous host groups; earlier versions kept theirs
  // in OVAX_PLAN_DICT.
  const std::string hostGroup = entity.isNull() ? std::string() : FindFrameGroup("ACAD_GROUP", entity);
  const std::string oldGroup = entity.isNull() ? std::string() : FindFrameGroup("OVAX_PLAN_DICT", entity);
  if (!hostGroup.empty() || !oldGroup.empty()) {
    if (AskYesNo(frameText("TxPlanErase"))) {
      if (!hostGroup.empty()) EraseFrameGroup("ACAD_GROUP", hostGroup);
      if (!oldGroup.empty()) EraseFrameGroup("OVAX_PLAN_DICT", oldGroup);
    } else if (!hostGroup.empty()) {
      ReleaseFrameGroup("ACAD_GROUP", hostGroup);
    } else {
      ReleaseFrameGroup("OVAX_PLAN_DICT", oldGroup);
    }
  }
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

void COKHVDerIruduviduv::OnHelp() {
  if (onMapTab())
    cHelpFile::ShowTopic("Veroduduvu", "Kartenrahmen", "Kartenrahmen");
  else
    cHelpFile::ShowTopic("Veroduduvu", "Veroduduvu", "Veroduduvu");
}

bool COKHVDerIruduviduv::canClose() {
  if (CXTPReBar* rebar = GetCommandBars() ? GetCommandBars()->GetReBar() : nullptr)
    if (rebar->m_hWnd) withBarProfile([rebar] { rebar->SaveState(kRebarSection); });
  if (mapTab_ && mapTab_->m_hWnd) {
    mapTab_->AskSaveChangedTemplate();
    mapTab_->StoreExpandStates();
  }
  if (!planTab_ || !planTab_->m_hWnd) return true;
  // Taken now: the tab's window is gone by the time the dialog's is destroyed.
  planTab_->StoreExpandStates();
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

BOOL COKHVDerIruduviduv::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kInsertButton:
    case kPreviewButton: {
      const int preview = LOWORD(wParam) == kPreviewButton ? 1 : 0;
      onMapTab() ? InsertMap(preview) : InsertPlanFrame(preview);
      return TRUE;
    }
    case kCmdPlanInsert:
      InsertPlanFrame(0);
      return TRUE;
    case kCmdPlanDelete:
      DeletePlanFrame();
      return TRUE;
    case kCmdMapInsert:
      InsertMap(0);
      return TRUE;
    case kCmdMapDelete:
      DeleteMap();
      return TRUE;
    case kCmdMapDeleteAll:
      DeleteAllMaps();
      return TRUE;
    case kCmdMapAreaPick:
    case kCmdMapAreaSelect:
    case kCmdMapAreaAppend:
    case kCmdMapAreaPosition:
    case kCmdMapAreaCopy:
    case kCmdMapAreaRotate:
      if (COVAcadPropGridItemMapBorder* area = mapTab_ ? mapTab_->MapArea() : nullptr) {
        switch (LOWORD(wParam)) {
          case kCmdMapAreaPick:
            area->PickMapArea();
            break;
          case kCmdMapAreaSelect:
            area->SelectMapArea();
            break;
          case kCmdMapAreaAppend:
            area->AppendMapArea();
            break;
          case kCmdMapAreaPosition:
            area->PositionMapArea();
            break;
          case kCmdMapAreaCopy:
            area->CopyMapArea();
            break;
          default:
            area->RotateCurrent();
            break;
        }
      }
      return TRUE;
    case kCmdMapTemplateSave:
      mapTab_->OnSaveMapTemplateToDwg();
      return TRUE;
    case kCmdMapTemplateDelete:
      if (AskQuestion(frameText("QSTxtMapDefDelete"))) mapTab_->OnDeleteMapTemplate();
      return TRUE;
    case kCmdMapTemplateDeleteAll:
      if (AskQuestion(frameText("QSTxtAllMapDefDelete"))) mapTab_->OnDeleteAllMapTemplates();
      return TRUE;
    case kCmdMapTemplatesExport:
      mapTab_->OnExportMapTemplates();
      return TRUE;
    case kCmdMapTemplatesImport:
      mapTab_->OnImportMapTemplates();
      return TRUE;
    case kCmdScaleBar:
      StartScaleBar();
      return TRUE;
    case kCmdZoom:
      Zoom();
      return TRUE;
    case kEndButton:
      PostMessage(WM_CLOSE);
      return TRUE;
    case kTogglePreview:
      OnTogglePreviewPanel();
      return TRUE;
    case kHelpButton:
    case kCmdHelp:
      OnHelp();
      return TRUE;
    case kCmdButtonRow:
      context_.toolBar = context_.toolBar ? 0 : 1;
      ShowButtonRow(context_.toolBar != 0);
      for (CXTPControl* item : GetCommandBars()->FindControls(kCmdButtonRow))
        item->SetChecked(context_.toolBar != 0);
      return TRUE;
    case kCmdPlanTemplatesOpen:
      planTab_->OnOpenPlanTemplates();
      return TRUE;
    case kCmdPlanTemplatesSave:
      planTab_->WritePlanTemplateFile(context_.lastFileName);
      return TRUE;
    case kCmdPlanTemplatesSaveAs:
      planTab_->OnSavePlanTemplatesAs();
      return TRUE;
    case kCmdPlanTemplateNew:
      planTab_->OnNewTemplate();
      return TRUE;
    case kCmdPlanTemplateDelete:
      if (AskQuestion(frameText("QSTxtPlanDefDelete"))) planTab_->OnDeleteTemplate();
      return TRUE;
    case kCmdEnd:
      // Every way out asks about unsaved work.
      if (canClose()) EndDialog(IDOK);
      return TRUE;
    default:
      return COVDlgBasis::OnCommand(wParam, lParam);
  }
}

void COKHVDerIruduviduv::onDestroy() {
  if (planTab_ && planTab_->m_hWnd) planTab_->StoreExpandStates();
  context_.WriteFrameSettings();
}

LRESULT COKHVDerIruduviduv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (canClose()) EndDialog(IDCANCEL);
      return 0;
    case WM_DESTROY:
      onDestroy();
      break;
    case WM_KICKIDLE:
      UpdateCommandStates();
      return 0;
    default:
      break;
  }
  return COVDlgBasis::WindowProc(message, wParam, lParam);
}
