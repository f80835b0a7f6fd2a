#include "frames/dialogs/MainFrameDialog.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/PlanFrameBuilder.h"
#include "frames/dialogs/FrameGroups.h"
#include "frames/dialogs/PlanTab.h"
#include "framework/HelpFile.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/CommonControlMessages.h"

namespace {

constexpr int kButtonIds[] = {COKHVDerIruduviduv::kHelpButton, COKHVDerIruduviduv::kPreviewButton,
                              COKHVDerIruduviduv::kInsertButton, COKHVDerIruduviduv::kEndButton};

}  // namespace

COKHVDerIruduviduv::COKHVDerIruduviduv(CWnd* hostWindow, cFrameDocCntx& context)
    : COVDlgBasis(IDD, hostWindow), context_(context) {
  SetTemplate("Veroduduvu", 420, 290, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  AddControl(kTabs, WC_TABCONTROL, "", tab, 4, 4, 200, 262, "tabs");
  AddControl(kPreviewFrame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 208, 4, 208, 262);
  AddControl(kHelpButton, "Button", "", tab, 4, 270, 60, 14, "help");
  AddControl(kPreviewButton, "Button", "", tab, 150, 270, 60, 14, "preview");
  AddControl(kInsertButton, "Button", "", tab | BS_DEFPUSHBUTTON, 214, 270, 60, 14, "insert");
  AddControl(kEndButton, "Button", "", tab, 352, 270, 60, 14, "end");
  AddControl(kTogglePreview, "Button", ">", tab, 404, 4, 12, 12, "toggle");
}

COKHVDerIruduviduv::~COKHVDerIruduviduv() = default;

BOOL COKHVDerIruduviduv::OnInitDialog() {
  COVDlgBasis::OnInitDialog();
  CheckUnits();
  SetDlgItemText(kPreviewFrame, frameText("RsTxPreview").c_str());

  // The plan tab inside the tab control's display area.
  tabs_.SubclassDlgItem(kTabs, this);
  tabs_.InsertItem(0, frameText("RsTxTabDesign").c_str());
  planTab_ = std::make_unique<CTabPageGestaltung>(*this, context_);
  planTab_->Create(CTabPageGestaltung::IDD, this);
  CRect area;
  tabs_.GetWindowRect(&area);
  ScreenToClient(&area);
  tabs_.AdjustRect(FALSE, &area);
  planTab_->MoveWindow(&area);
  planTab_->ShowWindow(SW_SHOW);
  tabs_.SetCurSel(0);

  SetPlacementSection(context_.userIniPath, "DerIruduviduv");
  createMenu();
  UpdateCaption();
  SetDlgItemText(kPreviewButton, frameText("RSBtnPreview").c_str());
  SetDlgItemText(kInsertButton, frameText("RSBtnInsert").c_str());
  SetDlgItemText(kHelpButton, frameText("RsBtnHelp").c_str());
  SetDlgItemText(kEndButton, frameText("RSBtnEnd").c_str());
  if (context_.toolBar == 0) ShowButtonRow(false);
  return TRUE;
}

void COKHVDerIruduviduv::createMenu() {
  CMenu file, object, plan, planTemplate, view, help;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, kCmdPlanTemplatesOpen, frameText("RsTxMnuFilePlanBorderTemplOpen").c_str());
  file.AppendMenu(MF_STRING, kCmdPlanTemplatesSave, frameText("RsTxMnuFilePlanBorderTemplSave").c_str());
  file.AppendMenu(MF_STRING, kCmdPlanTemplatesSaveAs, frameText("RsTxMnuFilePlanBorderTemplSaveAs").c_str());
  file.AppendMenu(MF_SEPARATOR);
  file.AppendMenu(MF_STRING, kCmdEnd, frameText("RsTxMnuBeenden").c_str());
  plan.CreatePopupMenu();
  plan.AppendMenu(MF_STRING, kCmdPlanInsert, frameText("RsTxMnuObjPlanBorderInsert").c_str());
  plan.AppendMenu(MF_STRING, kCmdPlanDelete, frameText("RsTxMnuObjPlanBorderDelete").c_str());
  planTemplate.CreatePopupMenu();
  planTemplate.AppendMenu(MF_STRING, kCmdPlanTemplateNew, frameText("RsTxMnuObjPlanTemplateNeu").c_str());
  planTemplate.AppendMenu(MF_STRING, kCmdPlanTemplateDelete,
                          frameText("RsTxMnuObjPlanTemplateDelete").c_str());
  object.CreatePopupMenu();
  object.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(plan.Detach()),
                    frameText("RsTxMnuObjPlanBorder").c_str());
  object.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(planTemplate.Detach()),
                    frameText("RsTxMnuObjPlanTemplate").c_str());
  view.CreatePopupMenu();
  view.AppendMenu(MF_STRING | (context_.toolBar ? MF_CHECKED : MF_UNCHECKED), kCmdButtonRow,
                  frameText("RsTxMnuViewSchalterleiste").c_str());
  help.CreatePopupMenu();
  help.AppendMenu(MF_STRING, kCmdHelp, frameText("RsTxMnuHilfeHilfe").c_str());
  menu_.CreateMenu();
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), frameText("RsTxMnuFile").c_str());
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(object.Detach()), frameText("RsTxMnuObject").c_str());
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), frameText("RsTxMnuView").c_str());
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), frameText("RsTxMnuHilfe").c_str());
  SetMenu(&menu_);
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

void COKHVDerIruduviduv::RepaintPreview() {
  if (CWnd* frame = GetDlgItem(kPreviewFrame)) frame->Invalidate(TRUE);
}

void COKHVDerIruduviduv::ShowButtonRow(bool show) {
  for (int id : kButtonIds)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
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

void COKHVDerIruduviduv::DeletePlanFrame() {
  HideForPicking();
  ads_name ss = {0, 0};
  std::int32_t count = 0;
  if (acedSSGet("_:S", nullptr, nullptr, nullptr, ss) == RTNORM && acedSSLength(ss, &count) == RTNORM &&
      count > 0) {
    ads_name first = {0, 0};
    AcDbObjectId entity;
    acedSSName(ss, 0, first);
    acdbGetObjectId(entity, first);
    // Current frames are anonymous host groups; earlier versions kept theirs
    // in OVAX_PLAN_DICT.
    const std::string hostGroup = FindFrameGroup("ACAD_GROUP", entity);
    const std::string oldGroup = FindFrameGroup("OVAX_PLAN_DICT", entity);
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
    acedSSFree(ss);
  }
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

void COKHVDerIruduviduv::OnHelp() { cHelpFile::ShowTopic("Veroduduvu", "Veroduduvu", "Veroduduvu"); }

bool COKHVDerIruduviduv::canClose() {
  if (!planTab_ || !planTab_->m_hWnd) return true;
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
    case kCmdPlanInsert:
      InsertPlanFrame(0);
      return TRUE;
    case kCmdPlanDelete:
      DeletePlanFrame();
      return TRUE;
    case kPreviewButton:
      InsertPlanFrame(1);
      return TRUE;
    case kEndButton:
      PostMessage(WM_CLOSE);
      return TRUE;
    case kHelpButton:
    case kCmdHelp:
      OnHelp();
      return TRUE;
    case kCmdButtonRow:
      context_.toolBar = context_.toolBar ? 0 : 1;
      ShowButtonRow(context_.toolBar != 0);
      menu_.CheckMenuItem(kCmdButtonRow, MF_BYCOMMAND | (context_.toolBar ? MF_CHECKED : MF_UNCHECKED));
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
  context_.lastTab = tabs_.m_hWnd ? tabs_.GetCurSel() : context_.lastTab;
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
    default:
      break;
  }
  return COVDlgBasis::WindowProc(message, wParam, lParam);
}
