// The frame dialog's commands: the push buttons and menu items, inserting
// and deleting frames and maps, and hiding the dialog while the user picks.

#include "frames/dialogs/MainFrameDialog.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/MapInsertion.h"
#include "frames/core/PlanFrameBuilder.h"
#include "frames/dialogs/FrameGroups.h"
#include "frames/dialogs/MapGroupItems.h"
#include "frames/dialogs/MapTab.h"
#include "frames/dialogs/PlanTab.h"
#include "framework/HelpFile.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Selection.h"

namespace {

// One entity picked in the drawing, or the null id.
AcDbObjectId pickOneEntity() {
  // The returned id starts null and stays null when the user cancels, picks nothing or the name
  // has no id, so callers need only test isNull().
  ads_name ss = {0, 0};
  std::int32_t count = 0;
  AcDbObjectId entity;
  // The option ":S" limits the selection to a single pick, and the underscore makes it independent
  // of the host's language. A cancelled or missed pick returns something other than RTNORM, and no
  // set has to be freed then.
  if (acedSSGet("_:S", nullptr, nullptr, nullptr, ss) != RTNORM) return entity;
  if (acedSSLength(ss, &count) == RTNORM && count > 0) {
    ads_name first = {0, 0};
    acedSSName(ss, 0, first);
    acdbGetObjectId(entity, first);
  }
  // The host keeps only a limited number of selection sets open, so the set is freed on every path
  // that obtained one, even an empty one.
  acedSSFree(ss);
  return entity;
}

}  // namespace

// Counterpart of ShowAfterPicking. While the modal dialog runs, the host window is disabled and
// takes no clicks, so it is enabled and given the focus before the dialog disappears. Every path
// that calls this must also reach ShowAfterPicking, or the dialog stays hidden with its modal loop
// still running.
void COKHVDerIruduviduv::HideForPicking() {
  if (CWnd* host = HostWindow()) {
    host->EnableWindow(TRUE);
    host->SetFocus();
  }
  ShowWindow(SW_HIDE);
}

// Reverses HideForPicking. The dialog is visible and has the focus before the host window is
// disabled again, so activation has no reason to pass to some other window, and the dialog is
// modal once more.
void COKHVDerIruduviduv::ShowAfterPicking() {
  ShowWindow(SW_SHOW);
  SetFocus();
  if (CWnd* host = HostWindow()) host->EnableWindow(FALSE);
  EnableWindow(TRUE);
}

int COKHVDerIruduviduv::PickPosition(CPoint2D& point) {
  HideForPicking();
  // The factor is 1 in paper space and the reciprocal of the plot scale ratio in model space: a
  // ratio of 4 gives 0.25, a ratio of 0.5 gives 2.
  const double f = cOvInvoce().IsPaperSpace() ? 1.0 : 1.0 / context_.plotScaleRatio;
  const int placed = context_.plan.Insert(point, f, 0, 0, 0);
  ShowAfterPicking();
  return placed;
}

// The leading :: selects the free function. Without it the name would resolve to this member,
// which takes one argument, and the call would not compile. InsertMap below depends on the same
// thing.
void COKHVDerIruduviduv::InsertPlanFrame(int preview) { ::InsertPlanFrame(*this, context_, preview); }

void COKHVDerIruduviduv::InsertMap(int preview) { ::InsertMap(*this, context_, context_.map, preview); }

void COKHVDerIruduviduv::UpdateMapPage() {
  // The page is missing before OnInitDialog has created it, and its window may already be gone
  // while the object still exists, so both are tested.
  if (!mapTab_ || !mapTab_->m_hWnd) return;
  // The reference is the template as the rows show it: what they normalise
  // (a style the drawing lacks, the layer system's layer) is no change.
  mapTab_->RefreshGrid();
  mapTab_->AcceptCurrentTemplate();
}

// A No to the question is not a cancel: the picked map's group is then released instead of erased.
// Only a pick that yields no group leaves the dictionary alone. The dialog stays hidden until the
// question is answered and the view redrawn.
void COKHVDerIruduviduv::DeleteMap() {
  HideForPicking();
  const AcDbObjectId entity = pickOneEntity();
  // An empty name covers both cases in which there is nothing to do: nothing was picked, or the
  // entity belongs to no map group.
  const std::string group = entity.isNull() ? std::string() : FindFrameGroup("OVAX_MAP_DICT", entity);
  if (!group.empty()) {
    if (AskYesNo(frameText("TxMapErase")))
      EraseFrameGroup("OVAX_MAP_DICT", group);
    else
      ReleaseFrameGroup("OVAX_MAP_DICT", group);
  }
  // With a null entity name the call redraws the whole viewport instead of a single entity.
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

void COKHVDerIruduviduv::DeleteAllMaps() {
  // Asked while the dialog is still visible, so a No returns without any hiding. The dialog is
  // hidden afterwards only for the redraw.
  if (!AskQuestion(frameText("QSTxtAllMapDelete"))) return;
  EraseAllFrameGroups("OVAX_MAP_DICT");
  HideForPicking();
  acedRedraw(nullptr, 1);
  ShowAfterPicking();
}

// Calls the scale-bar function by name and loads its module only if that first call fails, so a
// module that is already loaded is not loaded again. Both the normal exit and the failed load show
// the dialog again.
void COKHVDerIruduviduv::StartScaleBar() {
  HideForPicking();
  // The first string in the list names the function to invoke, and the 0 ends the argument list.
  // The smart pointer keeps the list alive for both calls and releases it on either return.
  ov::ResBufPtr call(acutBuildList(RTSTR, "ovax_strichlatteA", 0));
  resbuf* answer = nullptr;
  int status = acedInvoke(call.get(), &answer);
  // The result list belongs to the caller and is released even though nobody reads it. The pointer
  // is cleared afterwards, so that the second call does not start with a freed list.
  acutRelRb(answer);
  answer = nullptr;
  // RTERROR is the status taken to mean that the function is unknown. Other results, a cancel for
  // instance, do not trigger the load.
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

// Works like DeleteMap but looks in two dictionaries, and the picked entity may be found in both.
// A Yes erases the group in each of them. A No releases one group: the host group if there is one,
// otherwise the older one.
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

// Buttons, menu items and tool-bar buttons all arrive here with their id in the low word. TRUE
// marks the command as handled, also when the user declined a question or the map area was
// missing; ids not listed go on to the base class.
BOOL COKHVDerIruduviduv::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kInsertButton:
    case kPreviewButton: {
      // Both buttons take the same path and differ only in this flag: 1 for kPreviewButton, 0 for
      // kInsertButton. The tab in front decides whether a map or a plan frame is inserted.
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
      // Declaring the pointer in the condition covers a missing map tab and a missing area row
      // alike; the command then does nothing.
      if (COVAcadPropGridItemMapBorder* area = mapTab_ ? mapTab_->MapArea() : nullptr) {
        // The default branch is the rotate command. An id added to the outer case list without its
        // own case here would rotate the area.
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
      // The template commands use the tab pointers directly and so rely on OnInitDialog having
      // created both pages.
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
      // Posted, not sent, so this handler returns before the dialog starts to close. WindowProc
      // then runs canClose and ends with IDCANCEL, whereas kCmdEnd below ends with IDOK.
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
      // The flag is flipped first, because both the button row and the check marks are set from
      // its new value. FindControls may return several controls for the id, and each gets the
      // mark.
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
