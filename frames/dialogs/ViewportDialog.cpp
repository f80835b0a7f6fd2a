/*
 * Lets the user create, choose, change and move the viewports of the active layout through a
 * property grid and buttons. template_ holds the wanted sheet, layer, colour and scale: it is
 * loaded from the user's ini, edited through the rows, used by insert and update, and saved when
 * the window is destroyed. viewports_ holds the layout's viewport ids, and the number shown in the
 * row existing_ is an index into it. After a new choice ShowViewport refreshes the rows and makes
 * that viewport current. Viewports are closed before a host command runs on them.
 */
#include "frames/dialogs/ViewportDialog.h"

#include <cstdio>
#include <cstdlib>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameDrawing.h"
#include "frames/core/FrameJigs.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/DialogTexts.h"
#include "frames/dialogs/GridTheme.h"
#include "frames/dialogs/HostViews.h"
#include "frames/dialogs/LayerColorItems.h"
#include "frames/dialogs/PaperSizeItems.h"
#include "frames/dialogs/PropItemBase.h"
#include "frames/dialogs/ValueItems.h"
#include "framework/HelpFile.h"
#include "framework/OvInvoce.h"
#include "framework/RefusedSettings.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Keywords.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ed/View.h"
#include "platform/win/CodePage.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"

namespace {

// ShowViewport reads a viewport's stored scale text under this name; extended data needs a
// registered application, which the constructor sees to.
constexpr const char* kViewportApp = "OVAX_VERODUDUVU_VPORT";

// Exactly these classes, the curves only when closed, can become a
// viewport's clip outline.
bool canBecomeViewport(AcDbEntity* entity) {
  const AcRxClass* kind = entity->isA();
  if (kind == AcDbCircle::desc() || kind == AcDbRegion::desc() || kind == AcDbFace::desc()) return true;
  // The five classes listed are all curves, which is what makes the cast to AcDbCurve valid.
  if (kind == AcDbPolyline::desc() || kind == AcDb2dPolyline::desc() || kind == AcDb3dPolyline::desc() ||
      kind == AcDbSpline::desc() || kind == AcDbEllipse::desc())
    return static_cast<AcDbCurve*>(entity)->isClosed();
  return false;
}

}  // namespace

CDlgViewport::CDlgViewport(CWnd* parent, int inch) : COVDlgBasis(IDD, parent), inch_(inch) {
  acdbRegApp(kViewportApp);
  SetTemplate("ViewPort", 155, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  // The button texts given here are replaced in OnInitDialog. The disabled static control is what
  // BuildGrid hands to createFrameGrid for the grid.
  AddControl(kGridFrame, "Static", "", WS_DISABLED, 4, 4, 90, 124);
  AddControl(kSelect, "Button", "VPort select", tab, 98, 4, 53, 14, "select");
  AddControl(kInsert, "Button", "VPort insert", tab, 98, 20, 53, 14, "insert");
  AddControl(kUpdate, "Button", "VPort update", tab, 98, 36, 53, 14, "update");
  AddControl(kMove, "Button", "VPort move", tab, 98, 52, 53, 14, "move");
  AddControl(kScaleReset, "Button", "Scalefaktor reset", tab, 98, 68, 53, 14, "scale reset");
  AddControl(kModelMove, "Button", "Model move", tab, 98, 84, 53, 14, "model move");
  AddControl(kHelp, "Button", "Hilfe", tab, 4, 132, 50, 14, "help");
  AddControl(IDOK, "Button", "Ende", tab | BS_DEFPUSHBUTTON, 101, 132, 50, 14);
}

// Inch and metric drawings keep their settings in separate sections, so the sizes and scales of
// one do not replace those of the other.
std::string CDlgViewport::section() const { return inch_ ? "VPORT_ZOLL" : "VPORT"; }

void CDlgViewport::LoadSettings() {
  const cFrameDocCntx* context = currentFrameContext();
  if (!context) return;
  const char* ini = context->userIniPath.c_str();
  char value[512] = {};
  GetPrivateProfileString(section().c_str(), "SIZE", "", value, sizeof value, ini);
  // A sheet no viewport can have (inf x 297) is not taken: the box says so.
  CPaperSize sheet = template_.sheet;
  // Parsed into a copy, so that a refused SIZE leaves the sheet in template_ untouched.
  sheet.Parse(value);
  if (ov::frames::allFrameLengths({sheet.width, sheet.height}))
    template_.sheet = sheet;
  else {
    ov::fw::RefusedSettings refused;
    refused.add(section(), "SIZE", value);
    ShowWarning("", refused.message());
  }
  // Read after the sheet: layerKey is part of it and would be overwritten by the assignment above.
  GetPrivateProfileString(section().c_str(), "LAYER", "", value, sizeof value, ini);
  template_.sheet.layerKey = value;
  GetPrivateProfileString(section().c_str(), "SCALE", "1:1", value, sizeof value, ini);
  template_.scaleText = value;
  // A starting value; BuildGrid ends by working the factor out from the scale row.
  template_.factor = 1.0;
}

void CDlgViewport::SaveSettings() {
  const cFrameDocCntx* context = currentFrameContext();
  if (!context) return;
  const char* ini = context->userIniPath.c_str();
  WritePrivateProfileString(section().c_str(), "SIZE", template_.sheet.Format().c_str(), ini);
  WritePrivateProfileString(section().c_str(), "LAYER", template_.sheet.layerKey.c_str(), ini);
  WritePrivateProfileString(section().c_str(), "SCALE", template_.scaleText.c_str(), ini);
}

BOOL CDlgViewport::OnInitDialog() {
  COVDlgBasis::OnInitDialog();
  // The order matters: the rows take their first values from template_, the anchors name the grid
  // that BuildGrid creates, and ShowViewport at the end writes into the rows.
  LoadSettings();
  BuildGrid();
  SetResizeAnchors();
  const cFrameDocCntx* context = currentFrameContext();
  if (context) SetPlacementSection(context->userIniPath, "DlgVPort");
  std::string drawing;
  if (context) {
    const ov::PathParts parts = ov::splitPath(context->DrawingFileName());
    drawing = parts.fname + parts.ext;
  }
  SetWindowText((frameText("RsTiTitleDlgViewport") + "-[" + drawing + "]").c_str());
  const std::pair<int, const char*> buttons[] = {{kSelect, "RsBtnVPortSelect"},
                                                 {kInsert, "RsBtnVPortInsert"},
                                                 {kUpdate, "RsBtnVPortUpdate"},
                                                 {kMove, "RsBtnVPortMove"},
                                                 {kScaleReset, "RsBtnVPortScaleReset"},
                                                 {kModelMove, "RsBtnVPortModelMove"},
                                                 {kHelp, "RsBtnHelp"},
                                                 {IDOK, "RSBtnEnd"}};
  for (const auto& [id, key] : buttons) SetDlgItemText(id, frameText(key).c_str());
  ShowViewport(existing_->GetValue().str());
  return TRUE;
}

void CDlgViewport::SetResizeAnchors() {
  SetMinSize(CSize(100, 100));
  // The numbers are the shares of the window's growth that move the left, top, right and bottom
  // edges. With 40 pixels more width the grid becomes 40 wider, the button column moves right by
  // 40, and Help and End move by 20.
  SetResize(kGridFrame, 0, 0, 1, 1);
  SetResize(kGrid, 0, 0, 1, 1);
  for (int id : {kSelect, kUpdate, kInsert, kMove, kScaleReset, kModelMove}) SetResize(id, 1, 0, 1, 0);
  SetResize(kHelp, 0.5, 1, 0.5, 1);
  SetResize(IDOK, 0.5, 1, 0.5, 1);
}

void CDlgViewport::BuildGrid() {
  createFrameGrid(grid_, *this, kGridFrame, kGrid);
  const cFrameDocCntx* context = currentFrameContext();
  cOvInvoce invoce;

  CXTPPropertyGridItem* group = grid_.AddCategory(dialogText("RsTxTiGroupVPort"));
  group->SetDescription(dialogText("RsTtGroupVPort"));
  // The row edits template_.sheet through the pointer, so a new size needs no branch in
  // OnGridNotify; layer and colour are bound in the same way below.
  paperSize_ = static_cast<COVPropertyGridPaperSize*>(group->AddChildItem(
      new COVPropertyGridPaperSize(dialogText("RsTxItemPageSize"), this, template_.sheet, &template_.sheet)));
  paperSize_->SetWidthCaption(dialogText("RsTxWidth"));
  paperSize_->SetHeightCaption(dialogText("RsTxHeight"));
  paperSize_->SetDescription(dialogText("RsTtVPortBlattSize"));
  paperSize_->SetDescriptions(dialogText("RsTtVPortBlattSizeH"), dialogText("RsTtVPortBlattSizeW"));
  std::string sizes;
  invoce.GetUserIniFile("OVAX_VERODUDUVU", frameText(inch_ ? "TxIniBlatSizesUSA" : "TxIniBlatSizesDin"),
                        sizes);
  paperSize_->LoadSizeList(sizes);
  // The sheet of a viewport is shown on the layout.
  paperSize_->SetPickInPaperSpace(true);
  layer_ = static_cast<COVPropGridItemLayer*>(
      group->AddChildItem(new COVPropGridItemLayer(dialogText("RsTxLayer"))));
  layer_->SetDescription(dialogText("RsTtVPortLayer"));
  layer_->SetObject(frameText("RsObjectExternBorder"), frameText("RsObjectVPort"));
  if (context) layer_->SetDirectory(context->UserIniFolder());
  layer_->SetModuleKey("OVAX_VERODUDUVU");
  color_ = static_cast<COVAcadItemColor*>(group->AddChildItem(new COVAcadItemColor(dialogText("RsTxColor"))));
  color_->SetDescription(dialogText("RsTtVPortColor"));
  layer_->Link(color_);
  color_->Link(layer_);
  layer_->BindToText(&template_.sheet.layerKey);
  color_->BindToColorData(&template_.color);
  layer_->RefreshFromObject();
  scale_ = static_cast<COVAcadScaleItem*>(
      group->AddChildItem(new COVAcadScaleItem(dialogText("RsTxScale"), this)));
  scale_->SetDescription(dialogText("RsTtVPortFaktor"));
  std::string scales;
  invoce.GetUserIniFile("OVAX_VERODUDUVU", frameText("TxIniScales"), scales);
  scale_->LoadScaleList(scales);
  // The model counts in metres and the sheet in millimetres, so a metric scale is multiplied by
  // 1000: 1:500 gives 0.002 and a factor of 2. In inches both sides share a unit. Set before the
  // value, because SetValue notifies and the handler reads GetScale.
  scale_->SetFactor(inch_ ? 1.0 : 1000.0);
  scale_->SetValue(CString(template_.scaleText));
  factor_ = group->AddChildItem(new CXTPPropertyGridItem(dialogText("RsTxUserScale")));
  factor_->SetReadOnly(TRUE);
  existing_ =
      group->AddChildItem(new CXTPPropertyGridItem(dialogText("RsTxTiVPort"), dialogText("RsTxtVPortNeu")));
  existing_->SetFlags(xtpGridItemHasComboButton);
  existing_->SetDescription(dialogText("RsTtExistingVPort"));
  FillViewportList();
  const auto detail = [&](const char* caption, const char* description) {
    CXTPPropertyGridItem* row = existing_->AddChildItem(new COVAcadPropItemBase(dialogText(caption), this));
    row->SetReadOnly(TRUE);
    row->SetDescription(dialogText(description));
    return row;
  };
  width_ = detail("RsTxWidth", "RsTtExistingVPortW");
  height_ = detail("RsTxHeight", "RsTtExistingVPortH");
  factorIs_ = detail("RsTxUserScaleIst", "RsTtExVPortFaktorIst");
  factorTarget_ = detail("RsTxUserScaleSoll", "RsTtExVPortFaktorSoll");

  units_ = grid_.AddCategory(dialogText("RsTxFaktoren"));
  units_->SetDescription(dialogText("RsTtExVPortUnits"));
  modelUnit_ = units_->AddChildItem(
      new CXTPPropertyGridItem("Model", dialogText(inch_ ? "RsTxUnitZoll" : "RsTxUnitM")));
  modelUnit_->SetReadOnly(TRUE);
  modelUnit_->SetDescription(dialogText("RsTtExVPortUnitsModel"));
  layoutUnit_ = units_->AddChildItem(
      new CXTPPropertyGridItem("Layout", dialogText(inch_ ? "RsTxUnitZoll" : "RsTxUnitMm")));
  layoutUnit_->SetReadOnly(TRUE);
  layoutUnit_->SetDescription(dialogText("RsTtExVPortUnitsLayout"));
  group->Expand();
  paperSize_->Expand();
  // The factor of the scale shown.
  OnGridNotify(XTP_PGN_ITEMVALUE_CHANGED, scale_);
}

void CDlgViewport::FillViewportList() {
  viewports_.clear();
  AcApLayoutManager* layouts = acedLayoutManager();
  std::string active;
  layouts->getActiveLayoutName(active, true);
  AcDbLayout* layout = nullptr;
  const AcDbObjectId layoutId = layouts->findLayoutNamed(active.c_str());
  if (!layoutId.isNull() && acdbOpenObject(layout, layoutId, AcDb::kForRead) == Acad::eOk) {
    const AcDbObjectIdArray ids = layout->getViewportArray();
    viewports_.assign(ids.begin(), ids.end());
    layout->close();
  }
  CXTPPropertyGridItemConstraints& list = *existing_->GetConstraints();
  list.RemoveAll();
  // With the entry for a new viewport at position 0, the position of each number in the list
  // equals its index in viewports_. Index 0 there is the sheet's own viewport, which is not
  // offered, so the numbers start at 1.
  list.AddConstraint(dialogText("RsTxtVPortNeu"));
  for (std::size_t i = 1; i < viewports_.size(); ++i) list.AddConstraint(CString(std::to_string(i)));
}

// A text without a leading number gives 0, and the button handlers refuse anything below 1.
int CDlgViewport::chosenIndex() const { return std::atoi(existing_->GetValue().str().c_str()); }

void CDlgViewport::choose(int index) {
  existing_->SetValue(CString(std::to_string(index)));
  ShowViewport(existing_->GetValue().str());
}

void CDlgViewport::enableViewportButtons(bool enable) {
  for (int id : {kUpdate, kMove, kScaleReset})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgViewport::ShowViewport(const std::string& chosen) {
  try {
    const int index = std::atoi(chosen.c_str());
    if (index < 1) {
      // A clipped viewport shown before may have locked the size row; for a new one it is freed
      // again.
      paperSize_->SetReadOnly(FALSE);
      for (CXTPPropertyGridItem* row : {width_, height_, factorIs_, factorTarget_}) row->SetValue("");
      enableViewportButtons(false);
      return;
    }
    AcDbViewport* vp = nullptr;
    if (static_cast<std::size_t>(index) < viewports_.size() &&
        acdbOpenObject(vp, viewports_[static_cast<std::size_t>(index)], AcDb::kForRead) == Acad::eOk) {
      const std::string height = COVAcadPropItemBase::ConvertDoubleToString(vp->height());
      const std::string width = COVAcadPropItemBase::ConvertDoubleToString(vp->width());
      height_->SetValue(CString(height));
      width_->SetValue(CString(width));
      // Copied into the size row too, so that an update without further edits starts from the
      // viewport's own size.
      paperSize_->SetHeightText(height);
      paperSize_->SetWidthText(width);
      factorIs_->SetValue(CString(COVAcadPropItemBase::ConvertDoubleToString(vp->customScale())));
      const int number = vp->number();
      vp->updateDisplay();
      // A clipped viewport takes its size from its outline.
      paperSize_->SetReadOnly(vp->isNonRectClipOn() ? TRUE : FALSE);
      ov::ResBufPtr xdata(vp->xData(kViewportApp));
      char target[64] = {};
      if (xdata) {
        const resbuf* last = xdata.get();
        while (last->rbnext) last = last->rbnext;
        // The scale text is in the last node; the first holds the application name. With 1:100
        // stored and a factor of 1000 the target becomes 10.000000; a text that is no scale leaves
        // ratio at 0.
        const std::string stored = last->resval.rstring ? last->resval.rstring : "";
        // A scale that differs from the row's is also passed on by the row's notice to
        // OnGridNotify, so template_ follows the viewport.
        scale_->SetValue(CString(stored));
        double ratio = 0;
        COVAcadScaleItem::ParseScale(stored, ratio);
        std::snprintf(target, sizeof target, "%f", ratio * scale_->GetFactor());
      } else {
        std::snprintf(target, sizeof target, "%f", scale_->GetScale());
      }
      factorTarget_->SetValue(target);
      // Closed before the commands, which work on the same viewport; number was read earlier for
      // that reason.
      vp->close();
      // A viewport can be made current only while model space is active in the layout. The zoom is
      // then done on the sheet, and the last switch leaves the viewport active, as OnModelMove
      // needs for its pan.
      runHostCommand("_.MSPACE");
      setCurrentViewport(static_cast<short>(number));
      runHostCommand("_.PSPACE");
      ov::ResBufPtr zoom(acutBuildList(RTSTR, "_Zoom", RTSTR, "_a", 0));
      acedCmd(zoom.get());
      runHostCommand("_.MSPACE");
    }
    enableViewportButtons(true);
  } catch (const std::exception&) {
  }
}

LRESULT CDlgViewport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == XTPWM_PROPERTYGRID_NOTIFY)
    return OnGridNotify(static_cast<int>(wParam), reinterpret_cast<CXTPPropertyGridItem*>(lParam));
  // Comes however the dialog is closed, so the settings are saved on every way out. Viewport
  // number 1 is the sheet itself.
  if (message == WM_DESTROY) {
    setCurrentViewport(1);
    runHostCommand("_.PSPACE");
    SaveSettings();
  }
  return COVDlgBasis::WindowProc(message, wParam, lParam);
}

LRESULT CDlgViewport::OnGridNotify(int code, CXTPPropertyGridItem* item) {
  if (code != XTP_PGN_ITEMVALUE_CHANGED) return 0;
  if (item == existing_) {
    ShowViewport(existing_->GetValue().str());
    return 1;
  }
  if (item == scale_) {
    template_.factor = scale_->GetScale();
    template_.scaleText = scale_->GetValue().str();
    char value[64] = {};
    // Mode 2 is decimal notation and -1 takes the precision from LUPREC, so the shown text may be
    // rounded while template_.factor is not.
    acdbRToS(template_.factor, 2, -1, value);
    // The row does not exist yet when the first SetValue in BuildGrid sends its notice.
    if (factor_) factor_->SetValue(value);
    return 1;
  }
  return 0;
}

BOOL CDlgViewport::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kSelect:
        OnSelectViewport();
        return TRUE;
      case kInsert:
        OnInsertViewport();
        return TRUE;
      case kUpdate:
        OnUpdateViewport();
        return TRUE;
      case kMove:
        OnMoveViewport();
        return TRUE;
      case kScaleReset:
        OnScaleFactorReset();
        return TRUE;
      case kModelMove:
        OnModelMove();
        return TRUE;
      case kHelp:
        cHelpFile::ShowTopic("Veroduduvu", "Veroduduvu", "Viewport");
        return TRUE;
      default:
        break;
    }
  }
  return COVDlgBasis::OnCommand(wParam, lParam);
}

void CDlgViewport::OnSelectViewport() {
  // On the sheet a click reaches viewport borders and outlines instead of the model seen through
  // them.
  runHostCommand("_.PSPACE");
  HideForPicking();
  ads_name name = {0, 0};
  ads_point picked = {0, 0, 0};
  AcDbObjectId id;
  if (acedEntSel(nullptr, name, picked) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) {
    bool handled = false;
    // Three tries in turn: a listed viewport, then a viewport that is not listed, then the clip
    // outline of a listed one. What matches none of the three goes to convertToViewport.
    for (std::size_t i = 1; i < viewports_.size() && !handled; ++i) {
      if (viewports_[i] == id) {
        choose(static_cast<int>(i));
        handled = true;
      }
    }
    AcDbViewport* picked = nullptr;
    if (!handled && acdbOpenObject(picked, id, AcDb::kForRead) == Acad::eOk) {
      // A viewport of another layout: nothing to show.
      picked->close();
      handled = true;
    }
    // The outline of a clipped viewport stands for the viewport.
    for (std::size_t i = 1; i < viewports_.size() && !handled; ++i) {
      AcDbViewport* vp = nullptr;
      if (acdbOpenObject(vp, viewports_[i], AcDb::kForRead) != Acad::eOk) continue;
      const bool clippedBy = vp->nonRectClipEntityId() == id;
      // choose opens the viewport again and runs commands, so it is closed first.
      vp->close();
      if (clippedBy) {
        choose(static_cast<int>(i));
        handled = true;
      }
    }
    if (!handled) {
      acutPrintf("%s\n", frameText("TxObjectNotViewport").c_str());
      convertToViewport(id);
    }
  }
  ShowAfterPicking();
  runHostCommand("_.MSPACE");
}

void CDlgViewport::convertToViewport(AcDbObjectId entityId) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, entityId, AcDb::kForRead) != Acad::eOk) return;
  const bool convertible = canBecomeViewport(entity);
  entity->close();
  if (!convertible) return;
  const std::string& yes = frameText("RsTxYes");
  const std::string& no = frameText("RsTxNo");
  char prompt[512];
  std::snprintf(prompt, sizeof prompt, "%s [%s/%s]:<%s> ", frameText("TxConvertToViewport").c_str(),
                yes.c_str(), no.c_str(), yes.c_str());
  const std::string keywords = yes + " " + no + " ";
  // 129 is 128 + 1: bit 128 lets any text through, so a bare Enter arrives as an empty string.
  // That is taken as the yes offered in the prompt; any text other than yes ends the conversion.
  acedInitGet(129, keywords.c_str());
  char answer[256] = {};
  if (acedGetKword(prompt, answer, sizeof answer) != RTNORM) return;
  if (answer[0] != '\0' && !ov::utf8EqualNoCase(answer, yes)) return;
  auto* viewport = new AcDbViewport;
  const AcDbObjectId id = cOvInvoce().AppendToSpace(viewport);
  // With no id the database has not taken the object, so it still belongs to this function and is
  // deleted; after success it belongs to the database.
  if (id.isNull()) {
    delete viewport;
    acutPrintf("%s\n", frameText("TxConvertToViewportError").c_str());
    return;
  }
  AcDbViewport* vp = nullptr;
  if (acdbOpenObject(vp, id, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("%s\n", frameText("TxConvertToViewportError").c_str());
    return;
  }
  vp->setNonRectClipEntityId(entityId);
  vp->setNonRectClipOn();
  vp->setOn();
  // The viewport covers its outline.
  AcDbEntity* outline = nullptr;
  AcDbExtents extents;
  if (acdbOpenObject(outline, entityId, AcDb::kForRead) == Acad::eOk) {
    if (outline->getGeomExtents(extents) == Acad::eOk) {
      // Extents from (10, 20) to (110, 80) give width 100, height 60 and the centre (60, 50). When
      // they cannot be had, the viewport keeps its initial size.
      const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
      vp->setWidth(high.x - low.x);
      vp->setHeight(high.y - low.y);
      vp->setCenterPoint(AcGePoint3d((low.x + high.x) / 2, (low.y + high.y) / 2, 0));
    }
    outline->close();
  }
  vp->close();
  // The new id goes to the end, so its number is the last index: with three ids before, the
  // sheet's included, it becomes 3.
  viewports_.push_back(id);
  existing_->GetConstraints()->AddConstraint(CString(std::to_string(viewports_.size() - 1)));
  choose(static_cast<int>(viewports_.size() - 1));
}

void CDlgViewport::OnInsertViewport() {
  HideForPicking();
  runHostCommand("_.PSPACE");
  OvVPortJig jig(template_, nullptr);
  jig.SetPrompt(frameText("TxtVPortPosition"));
  jig.DoIt();
  const AcDbObjectId id = jig.ViewportId();
  // The id stays null when nothing was placed; the list is then left alone.
  if (!id.isNull()) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbViewport* vp = nullptr;
    if (db && acdbOpenObject(vp, id, AcDb::kForWrite) == Acad::eOk) {
      // The view is centred on the drawing's extents so that the new viewport shows the model:
      // from (0, 0) to (200, 100) the centre is (100, 50).
      const AcGePoint3d low = db->extmin(), high = db->extmax();
      vp->setViewCenter(AcGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
      vp->close();
    }
    viewports_.push_back(id);
    existing_->GetConstraints()->AddConstraint(CString(std::to_string(viewports_.size() - 1)));
    choose(static_cast<int>(viewports_.size() - 1));
  }
  ShowAfterPicking();
}

void CDlgViewport::OnUpdateViewport() {
  const int index = chosenIndex();
  if (index < 1 || static_cast<std::size_t>(index) >= viewports_.size()) return;
  AcDbViewport* vp = nullptr;
  if (acdbOpenObject(vp, viewports_[static_cast<std::size_t>(index)], AcDb::kForWrite) != Acad::eOk) return;
  // Stores the scale text with the viewport, from where ShowViewport later takes the target
  // factor.
  SetViewportXData(vp, template_.scaleText);
  const std::string layer = resolveFrameLayer(template_.sheet.layerKey);
  vp->setHeight(template_.sheet.GetHeight());
  vp->setWidth(template_.sheet.GetWidth());
  vp->setCustomScale(template_.factor);
  applyFrameLayerAndColor(vp, layer, template_.color);
  // Read while the viewport is open; the outline is changed after it is closed, so that both get
  // the same layer and colour.
  const AcDbObjectId clip = vp->nonRectClipEntityId();
  vp->updateDisplay();
  vp->close();
  AcDbEntity* outline = nullptr;
  if (!clip.isNull() && acdbOpenObject(outline, clip, AcDb::kForWrite) == Acad::eOk) {
    applyFrameLayerAndColor(outline, layer, template_.color);
    outline->close();
  }
  runHostCommand("_.PSPACE");
  ov::ResBufPtr zoom(acutBuildList(RTSTR, "_ZOOM", RTSTR, "_e", 0));
  acedCmd(zoom.get());
  runHostCommand("_.MSPACE");
  ShowViewport(existing_->GetValue().str());
}

void CDlgViewport::OnMoveViewport() {
  const int index = chosenIndex();
  if (index < 1 || static_cast<std::size_t>(index) >= viewports_.size()) return;
  AcDbViewport* vp = nullptr;
  if (acdbOpenObject(vp, viewports_[static_cast<std::size_t>(index)], AcDb::kForRead) != Acad::eOk) return;
  const AcGePoint3d centre = vp->centerPoint();
  AcDbObjectId target = vp->objectId();
  // A clipped viewport is moved by its outline, which it follows.
  if (vp->isNonRectClipOn() && !vp->nonRectClipEntityId().isNull()) target = vp->nonRectClipEntityId();
  vp->close();
  HideForPicking();
  runHostCommand("_.PSPACE");
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, target) == Acad::eOk) {
    const double base[3] = {centre.x, centre.y, centre.z};
    // The empty string ends the object selection, the centre is the base point, and at PAUSE the
    // user gives the destination.
    ov::ResBufPtr move(
        acutBuildList(RTSTR, "_.move", RTENAME, name, RTSTR, "", RT3DPOINT, base, RTSTR, PAUSE, 0));
    acedCmd(move.get());
  }
  runHostCommand("_.MSPACE");
  ShowAfterPicking();
}

void CDlgViewport::OnScaleFactorReset() {
  const int index = chosenIndex();
  if (index < 1 || static_cast<std::size_t>(index) >= viewports_.size()) return;
  // The target factor is kept with the viewport in the drawing: a text that
  // is no factor a scale of the row could give is said, not set.
  double target = 0;
  // ShowViewport writes the target with six decimals whatever the drawing's units, hence the plain
  // reading. The lower limit is the smallest such number above zero; 0.000000, shown for an
  // unusable scale text, is refused.
  if (!readRowNumber(factorTarget_->GetCaption(), factorTarget_->GetValue().str(), RowReading::kPlain, 1e-6,
                     ov::frames::kMaxFrameLength, target))
    return;
  AcDbViewport* vp = nullptr;
  if (acdbOpenObject(vp, viewports_[static_cast<std::size_t>(index)], AcDb::kForWrite) != Acad::eOk) return;
  // Only the scale changes; size, layer and the stored scale text stay as they are.
  vp->setCustomScale(target);
  vp->close();
}

void CDlgViewport::OnModelMove() {
  HideForPicking();
  acedInitDialog(1);
  // The two pauses wait for the two points of the pan, which works in whichever viewport is
  // current.
  ov::ResBufPtr pan(acutBuildList(RTSTR, "_pan", RTSTR, PAUSE, RTSTR, PAUSE, 0));
  acedCmd(pan.get());
  ShowAfterPicking();
  ShowViewport(existing_->GetValue().str());
}
