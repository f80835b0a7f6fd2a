// The EDIT page (CPageEdit): its controls and commands, the memory of the
// last edited selection, and the turning and scaling of the point texts.
// The edits of picked points (values, one height, the points in between)
// are in PageEditPoints.cpp.
#include "spotheights/dialogs/PageEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "platform/win/CodePage.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/PageEditParts.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/dialogs/PointGraph.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using editpage::editText;
using editpage::messageText;

namespace {

// Texts of the page's MSG table entries.
constexpr int kMsgSelectAngle = 23;

// The order matters: index i stands for 90 * (i + 1) degrees, and the Plus setting is an index
// into this array.
constexpr int kPlusIds[] = {CPageEdit::kPlus90, CPageEdit::kPlus180, CPageEdit::kPlus270};

}  // namespace

// Block ids are kept instead of record pointers, because a record may be deleted before the
// selection is used again, while an id can still be looked up. The new selection replaces the old
// one.
void EditSelectionMemory::remember(const std::vector<CSlopePoint*>& points) {
  m_ids.clear();
  for (const CSlopePoint* p : points) m_ids.push_back(p->blockId());
}

// Looks the ids up afresh in the given model and keeps their order. Points that are gone are
// dropped, so five remembered points of which two were deleted give three. Without a model the
// result is empty.
std::vector<CSlopePoint*> EditSelectionMemory::resolve(const CSlopeModel* model) const {
  std::vector<CSlopePoint*> points;
  if (!model) return points;
  for (AcDbObjectId id : m_ids)
    if (CSlopePoint* p = model->findPointByBlockId(id)) points.push_back(p);
  return points;
}

// Lets the remembered selection follow a point whose block id has changed. An id that was not
// remembered changes nothing.
void EditSelectionMemory::replaceId(AcDbObjectId before, AcDbObjectId after) {
  std::replace(m_ids.begin(), m_ids.end(), before, after);
}

// One memory serves the whole module and outlives the page, so the selection is still known when
// the page is opened again.
EditSelectionMemory& previousEditSelection() {
  static EditSelectionMemory memory;
  return memory;
}

IMPLEMENT_DYNAMIC(CPageEdit, CPropertyPage)

CPageEdit::CPageEdit() : CPropertyPage(kTemplateId) {
  // The English captions given here are defaults; OnInitDialog and initAnnotationGroup write the
  // module's own texts over them.
  SetTemplate("", 318, 267);
  AddControl(kEditValuesGroup, "Button", "Edit values:", kGroupBox, 7, 6, 304, 60);
  AddControl(kPickToEdit, "Button", "Pick point(s) in drawing", kPushButton, 14, 18, 148, 14);
  AddControl(kPointsSelected, "Static", "x points inserted", WS_VISIBLE | SS_LEFT, 166, 20, 138, 8);
  AddControl(kEditPrevious, "Button", "Edit previous selection", kPushButton, 14, 42, 148, 14);
  AddControl(kMultipleHeightGroup, "Button", "Insert multiple height:", kGroupBox, 7, 75, 304, 36);
  AddControl(kPickToInsertHeight, "Button", "Pick point(s) in drawing to insert height", kPushButton, 14, 88,
             148, 14);
  AddControl(kNewHeightLabel, "Static", "New height", WS_VISIBLE | SS_LEFT, 168, 91, 37, 8);
  AddControl(kNewHeight, "Edit", "", kEditField, 209, 84, 40, 14);
  AddControl(kBetweenGroup, "Button", "Edit points in between:", kGroupBox, 7, 118, 304, 37);
  AddControl(kPickBetween, "Button", "Pick point(s) in drawing", kPushButton, 14, 132, 148, 14);
  AddControl(kRotateScaleGroup, "Button", "Rotate and scale point annotations:", kGroupBox, 7, 164, 304, 84);
  // A plain frame around the angle controls, which needs no id of its own.
  AddControl(-1, "Button", "", kGroupBox, 15, 177, 166, 63);
  AddControl(kAngleCheck, "Button", "Angle", kCheckBox, 21, 177, 34, 10);
  AddControl(kAngle, "Edit", "", kEditField, 23, 203, 40, 14);
  AddControl(kPickAngle, "Button", "", kTabStop | BS_OWNERDRAW, 73, 203, 15, 14);
  AddControl(kPlusFrame, "Button", "", kGroupBox, 101, 186, 69, 48);
  AddControl(kPlusCheck, "Button", "Plus", kCheckBox, 107, 185, 29, 10);
  // WS_GROUP is added to the first of the three buttons, which makes it the start of the group the
  // next two belong to.
  AddControl(kPlus90, "Button", "line + 90", kRadioButton | WS_GROUP, 114, 196, 44, 10);
  AddControl(kPlus180, "Button", "line + 180", kRadioButton, 114, 207, 48, 10);
  AddControl(kPlus270, "Button", "line + 270", kRadioButton, 114, 218, 48, 12);
  AddControl(kScaleCheck, "Button", "Scale", kCheckBox, 199, 183, 33, 10);
  AddControl(kScale, "Edit", "", kEditField, 244, 182, 40, 14);
  AddControl(kPickAnnotations, "Button", "Pick point annotations", kPushButton, 198, 211, 101, 14);
}

void CPageEdit::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kNewHeight, m_newHeight);
  DDX_Control(dx, kPickAngle, m_pickAngle);
  DDX_Control(dx, kAngle, m_angle);
  DDX_Control(dx, kScale, m_scale);
  DDX_Control(dx, kAngleCheck, m_angleCheck);
  DDX_Control(dx, kScaleCheck, m_scaleCheck);
  DDX_Control(dx, kPlusCheck, m_plusCheck);
}

BOOL CPageEdit::OnInitDialog() {
  // The base call runs DoDataExchange and so ties the members to their controls. The setup, range
  // and check calls further down need those windows.
  if (!CPropertyPage::OnInitDialog()) return FALSE;
  const std::string pick = editText("PickPointsToEdit", "Pick point(s) in drawing");
  SetDlgItemText(kEditValuesGroup, editText("EditValues", "Edit values:").c_str());
  SetDlgItemText(kPickToEdit, pick.c_str());
  SetDlgItemText(kMultipleHeightGroup, editText("InsertMultipleHeight", "Insert multiple height:").c_str());
  SetDlgItemText(kPickToInsertHeight,
                 editText("PickPointsToInsertHeight", "Pick point(s) to insert height").c_str());
  SetDlgItemText(kNewHeightLabel, editText("NewHeight", "new height").c_str());
  SetDlgItemText(kBetweenGroup, editText("EditPointsBetween", "Edit points in between").c_str());
  SetDlgItemText(kPickBetween, pick.c_str());
  SetDlgItemText(kEditPrevious, editText("EditPreviousSelection ", "Edit previous selection").c_str());
  // Replaces the x in the template's caption, as nothing has been picked yet.
  showPointsSelected(0);
  m_newHeight.setup(g_settings.NewHeight, g_settings.linearPrecision, true);
  m_newHeight.setRange("NewHeight");
  initAnnotationGroup();
  return TRUE;
}

// Fills the rotate and scale group from the settings and decides which controls can be used. The
// scale field follows its box, the angle controls follow theirs, and the pick button needs at
// least one of the two, since with neither there is nothing to change.
void CPageEdit::initAnnotationGroup() {
  SetDlgItemText(kRotateScaleGroup,
                 editText("RotateAndScale", "Rotate and scale point annotations:").c_str());
  SetDlgItemText(kAngleCheck, editText("Angle", "Angle").c_str());
  SetDlgItemText(kPlusCheck, editText("Plus", "Plus").c_str());
  const std::string line = editText("line ", "line");
  // Only the word for line comes from the module's texts. The degrees are fixed, because they must
  // match what OnPickPointAnnotations adds for the button at the same index.
  const char* const formats[] = {"%s + 90", "%s + 180", "%s + 270"};
  for (int i = 0; i < 3; ++i) {
    char text[300];
    std::snprintf(text, sizeof text, formats[i], line.c_str());
    SetDlgItemText(kPlusIds[i], text);
  }
  SetDlgItemText(kScaleCheck, editText("scale ", "scale").c_str());
  SetDlgItemText(kPickAnnotations, editText("PickPtAnnt", "Pick point annotations").c_str());
  m_scale.setup(g_settings.PtAnntScale, 2, true);
  // The factors the annotations are scaled by.
  m_scale.setRange(0.01, 100.0);
  m_angle.setup(g_settings.PtAnntAngle, 2, true);
  m_angle.setRange("PtAnntAngle");
  // A Plus setting outside 0 to 2 names no button: none is checked.
  if (g_settings.Plus >= 0 && g_settings.Plus <= 2) CheckDlgButton(kPlusIds[g_settings.Plus], BST_CHECKED);
  m_pickAngle.setBitmap(vd::kBmpPick, true);
  m_pickAngle.Invalidate();
  const bool scale = g_settings.ChgScale != 0;
  const bool angle = g_settings.ChgAngle != 0;
  m_scaleCheck.SetCheck(scale ? BST_CHECKED : BST_UNCHECKED);
  m_scale.EnableWindow(scale);
  m_angleCheck.SetCheck(angle ? BST_CHECKED : BST_UNCHECKED);
  enableAngleControls(angle);
  for (int id : kPlusIds) GetDlgItem(id)->EnableWindow(angle);
  GetDlgItem(kPickAnnotations)->EnableWindow(angle || scale);
  // The Plus box starts unchecked even though the chosen button is restored, so an extra turn is
  // added only after the user asks for it on this page.
  m_plusCheck.SetCheck(BST_UNCHECKED);
}

// The three Plus buttons are left out, because they can also depend on the Plus box; callers set
// them separately.
void CPageEdit::enableAngleControls(bool on) {
  m_angle.EnableWindow(on);
  m_pickAngle.EnableWindow(on);
  m_plusCheck.EnableWindow(on);
}

void CPageEdit::showPointsSelected(int count) {
  char text[300];
  std::snprintf(text, sizeof text, "%d %s", count, editText("PointsSelected", "points selected").c_str());
  SetDlgItemText(kPointsSelected, text);
}

BOOL CPageEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Other notifications, such as focus changes in the edits, go to the base class. So do clicks on
  // the three Plus buttons, whose state is read when the annotations are picked.
  if (HIWORD(wParam) != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kPickToEdit:
      OnEditValues();
      return TRUE;
    case kEditPrevious:
      OnEditPreviousSelection();
      return TRUE;
    case kPickToInsertHeight:
      OnInsertMultipleHeight();
      return TRUE;
    case kPickBetween:
      OnEditPointsBetween();
      return TRUE;
    case kPlusCheck:
      OnPlusCheck();
      return TRUE;
    case kScaleCheck:
      OnScaleCheck();
      return TRUE;
    case kAngleCheck:
      OnAngleCheck();
      return TRUE;
    case kPickAngle:
      OnPickAngle();
      return TRUE;
    case kPickAnnotations:
      OnPickPointAnnotations();
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

// ------------------------------------------- Rotate and scale the annotations

void CPageEdit::OnPlusCheck() {
  const bool on = m_plusCheck.GetCheck() == BST_CHECKED;
  for (int id : kPlusIds) GetDlgItem(id)->EnableWindow(on);
}

void CPageEdit::OnScaleCheck() {
  const bool scale = m_scaleCheck.GetCheck() == BST_CHECKED;
  m_scale.EnableWindow(scale);
  // Switching Scale off must not block the pick button while Angle is still checked; OnAngleCheck
  // keeps the same rule from its side.
  GetDlgItem(kPickAnnotations)->EnableWindow(scale || m_angleCheck.GetCheck() == BST_CHECKED);
}

void CPageEdit::OnAngleCheck() {
  const bool angle = m_angleCheck.GetCheck() == BST_CHECKED;
  if (!angle) {
    enableAngleControls(false);
    for (int id : kPlusIds) GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(kPickAnnotations)->EnableWindow(m_scaleCheck.GetCheck() == BST_CHECKED);
    return;
  }
  // The Plus box decides about the three buttons here, so switching Angle on does not enable them
  // while Plus is off.
  OnPlusCheck();
  enableAngleControls(true);
  GetDlgItem(kPickAnnotations)->EnableWindow(TRUE);
}

void CPageEdit::OnPickAngle() {
  hidePalette();
  const std::string prompt = "\n" + messageText(kMsgSelectAngle) + "\n";
  ads_real angle = 0.0;
  // acedGetAngle gives radians and the field holds degrees: pi / 2 becomes 90. After a cancel or
  // an empty answer the field keeps its number, and the palette comes back either way.
  if (acedGetAngle(nullptr, prompt.c_str(), &angle) == RTNORM) m_angle.setValue(angle * 180.0 / M_PI);
  restorePalette();
}

// Turns and scales the annotations the user selects and then stores the inputs as settings for the
// next time. The drawing is changed block by block through rotateAndScaleAnnotations; the model's
// records follow only when KeepTextPos is set. An empty selection changes no text, but the
// settings are still stored.
void CPageEdit::OnPickPointAnnotations() {
  // Both numbers are kept as settings: neither is taken unless both read.
  if (!m_angle.takeTyped() || !m_scale.takeTyped()) return;
  const double typedAngle = m_angle.value();
  const double typedFactor = m_scale.value();
  const bool rotate = m_angleCheck.GetCheck() == BST_CHECKED;
  const bool scale = m_scaleCheck.GetCheck() == BST_CHECKED;
  // A factor of 1 leaves the heights as they are. It is used when Scale is off or the number lies
  // outside 0.01 to 100, while typedFactor stays as typed for the settings.
  double factor = typedFactor;
  if (factor > 100.0 || factor < 0.01 || !scale) factor = 1.0;
  // With 30 typed and the line + 180 button checked, i is 1 and 30 + 90 * 2 gives 210 degrees. The
  // buttons count only while Plus is checked.
  double degrees = typedAngle;
  if (m_plusCheck.GetCheck() == BST_CHECKED)
    for (int i = 0; i < 3; ++i)
      if (IsDlgButtonChecked(kPlusIds[i]) == BST_CHECKED) degrees += 90.0 * (i + 1);
  const double pi = 2.0 * std::asin(1.0);
  const double angle = degrees * pi / 180.0;

  hidePalette();
  std::vector<AcDbObjectId> ids;
  selectPointAnnotations(ids);
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    // The entity is opened only to learn its kind and closed at once, because
    // rotateAndScaleAnnotations opens the block itself.
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool reference = AcDbBlockReference::cast(entity) != nullptr;
    entity->close();
    CSlopeModel* model = currentModel();
    // A block that is not a point of the current model is left alone, and the record look-up below
    // relies on this test.
    if (!reference || !model || model->indexOfPoint(id) == -1) continue;
    AnnotationPlacement placement;
    if (!rotateAndScaleAnnotations(id, factor, angle, rotate, placement)) continue;
    if (!g_settings.KeepTextPos) continue;
    CSlopePoint* point = model->findPointByBlockId(id);
    // Index 0 is the height text and index 1 the name text; the order must match the placement
    // fields used here.
    point->setTextRotation(0, placement.heightRotation);
    point->setTextRotation(1, placement.nameRotation);
    point->setTextPosition(0, placement.heightPosition);
    point->setTextPosition(1, placement.namePosition);
    point->setTextScale(placement.textHeight);
    point->setTextHeight(0, placement.heightSize);
    point->setTextHeight(1, placement.nameSize);
    point->m_keepNamePos = point->m_keepHeightPos = true;
  }
  restorePalette();
  g_settings.ChgAngle = rotate ? 1 : 0;
  g_settings.ChgScale = scale ? 1 : 0;
  // The typed angle is stored, not the sum. With 30 typed and 180 added, 30 is kept; storing 210
  // would add the extra turn again next time.
  g_settings.PtAnntAngle = typedAngle;
  g_settings.PtAnntScale = typedFactor;
}

// Changes the attributes of one point block in place and reports where its height and name texts
// end up. The angle is in radians and absolute, so repeating it turns nothing further, but the
// factor is relative: 2 takes a height of 2.5 to 5 and a second time to 10. Attributes with other
// tags are changed too but not reported singly. The result is false only when the block does not
// open; an attribute that does not open is skipped.
bool CPageEdit::rotateAndScaleAnnotations(AcDbObjectId blockId, double factor, double angle, bool rotate,
                                          AnnotationPlacement& placement) {
  AcDbBlockReference* reference = nullptr;
  // Reading is enough for the block, since only its attributes change and they are opened for
  // writing one by one.
  if (acdbOpenObject(reference, blockId, AcDb::kForRead) != Acad::eOk) return false;
  const AcGePoint3d base = reference->position();
  const AcGeVector3d normal = reference->normal();
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    attribute->setHeight(attribute->height() * factor);
    // Each pass overwrites this value, so the last attribute that opened decides it.
    placement.textHeight = attribute->height();
    if (rotate) {
      // The turn is the difference to the present rotation: a text at 30 degrees that should stand
      // at 90 swings by 60 about the block's position. Its distance from that position stays the
      // same, and a text already at the angle does not move.
      const double turn = angle - attribute->rotation();
      AcGeVector3d offset = attribute->position() - base;
      attribute->setPosition(base + offset.rotateBy(turn, normal));
      // A text that is not aligned in the default way is placed by its alignment point, so that
      // point has to make the same swing or the text would not follow the turn.
      if (!attribute->isDefaultAlignment()) {
        AcGeVector3d aligned = attribute->alignmentPoint() - base;
        attribute->setAlignmentPoint(base + aligned.rotateBy(turn, normal));
      }
      attribute->setRotation(angle);
    }
    // Without a turn the records learn where the texts stand now.
    if (ov::utf8EqualNoCase(attribute->tag(), "height")) {
      placement.heightPosition = attribute->position();
      placement.heightRotation = attribute->rotation();
      placement.heightSize = attribute->height();
    } else if (ov::utf8EqualNoCase(attribute->tag(), "name")) {
      placement.namePosition = attribute->position();
      placement.nameRotation = attribute->rotation();
      placement.nameSize = attribute->height();
    }
    attribute->close();
  }
  // The iterator belongs to the caller and has to be deleted here; a null one does no harm.
  delete it;
  reference->close();
  return true;
}
