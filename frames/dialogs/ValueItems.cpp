/*
 * Implements single-value grid rows and the push-button rows. The angle and scale rows keep the
 * last accepted value, copy it to a bound variable and fall back to it when a typed text is
 * refused. A new scale is also reported to the grid's owner, which can read it back through
 * GetScale. Button rows hide the kit's value area and lay a real button over it while selected;
 * the viewport row's button opens CDlgViewport inside the plan template's layout.
 */
#include "frames/dialogs/ValueItems.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameLayout.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/ViewportDialog.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/File.h"
#include "platform/uikits/PropertyGrid.h"

// ---- Yes/No ------------------------------------------------------------------------

COVAcadItemBool::COVAcadItemBool(const CString& caption, BOOL value, BOOL* bound)
    : CXTPPropertyGridItemBool(caption, value, bound) {
  SetItemData(kItemDataBoolGroup);
  SetTrueFalseText(CString(frameText("RsTxYes")), CString(frameText("RsTxNo")));
}

void COVAcadItemBool::OnValueChanged(CString value) {
  CXTPPropertyGridItemBool::OnValueChanged(value);
  if (!GetBool()) {
    wasExpanded_ = IsExpanded() != FALSE;
    Collapse();
  } else if (wasExpanded_) {
    Expand();
  }
}

// ---- north-arrow direction ----------------------------------------------------------

COVPropGrItemBlockAngle::COVPropGrItemBlockAngle(const CString& caption, COVDlgBasis* dialog, double angle,
                                                 double* bound)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
  SetAngle(angle);
  BindToDouble(bound);
}

void COVPropGrItemBlockAngle::SetAngle(double radians) {
  try {
    angle_ = radians;
    if (bound_) *bound_ = angle_;
    CXTPPropertyGridItem::SetValue(CString(AngleToString(angle_)));
  } catch (const std::exception&) {
    showFrameException("COVAcadDistItem::SetDouble");
  }
}

void COVPropGrItemBlockAngle::BindToDouble(double* bound) {
  bound_ = bound;
  if (bound_) *bound_ = angle_;
}

void COVPropGrItemBlockAngle::SetValue(CString value) {
  double angle = angle_;
  readRowNumber(GetCaption(), value.str(), RowReading::kAngle, -ov::frames::kMaxFrameLength,
                ov::frames::kMaxFrameLength, angle);
  SetAngle(angle);
}

void COVPropGrItemBlockAngle::OnInplaceButtonDown() {
  cFrameDocCntx* context = currentFrameContext();
  if (!context || !Dialog()) return;
  try {
    CNordPfeilData& arrow = context->plan.nordPfeil;
    // pickAngle is 1 just for the time of PickPosition; the result arrives in arrow.angle and the
    // point is ignored. The flag has to be back at 0 on both ways out, also after an exception.
    arrow.pickAngle = 1;
    CPoint2D unused;
    const int turned = Dialog()->PickPosition(unused);
    arrow.pickAngle = 0;
    // Going through the text puts the picked angle under the same check as a typed one and rounds
    // it to the precision shown.
    if (turned) SetValue(CString(AngleToString(arrow.angle)));
  } catch (const std::exception&) {
    context->plan.nordPfeil.pickAngle = 0;
    showFrameException("COVPropGrItemBlockAngle::OnInplaceButtonDown");
  }
}

// ---- scale -------------------------------------------------------------------------

namespace {

std::string trimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// One side of a scale in architectural units; a trailing word that reads as
// zero (a unit name, "0\"") is cut off first.
bool scalePart(std::string part, double& value) {
  // A blank is put between feet and inches written together: 5'6" becomes 5' 6". Nothing is done
  // when the apostrophe comes first or last or a blank follows already.
  const std::size_t apostrophe = part.find('\'');
  if (apostrophe != std::string::npos && apostrophe > 0 && apostrophe + 1 < part.size() &&
      part[apostrophe + 1] != ' ')
    part = part.substr(0, apostrophe + 1) + " " + part.substr(apostrophe + 1);
  const std::size_t blank = part.rfind(' ');
  if (blank != std::string::npos) {
    double tail = 0;
    // For 20' 0" the tail 0" reads as zero and 20' is left, which is 240 inches; for 500 m the
    // tail m does not read and 500 is left. A tail such as 6" is kept.
    if (acdbDisToF(part.substr(blank + 1).c_str(), 4, &tail) != RTNORM || tail == 0)
      part = part.substr(0, blank);
  }
  value = 0;
  return acdbDisToF(part.c_str(), 4, &value) == RTNORM;
}

}  // namespace

COVAcadScaleItem::COVAcadScaleItem(const CString& caption, COVDlgBasis* dialog)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasComboButton);
}

bool COVAcadScaleItem::ParseScale(const std::string& text, double& ratio) {
  std::size_t separator = text.find(':');
  if (separator == std::string::npos) separator = text.find('=');
  if (separator == std::string::npos) return false;
  double left = 0, right = 0;
  // The results are not tested: scalePart starts from 0, and a side still at 0 fails the lower
  // limit. A colon is preferred to an equals sign, and ratio is written only on success: 1:500
  // gives 0.002.
  scalePart(trimBlanks(text.substr(0, separator)), left);
  scalePart(trimBlanks(text.substr(separator + 1)), right);
  // Each side from 0.00001 to ten million: a larger one would put the
  // frame's corners beyond any drawing's coordinates.
  constexpr double kLeast = 0.00001, kMost = 1e7;
  if (left < kLeast || right < kLeast || left > kMost || right > kMost) return false;
  ratio = left / right;
  return true;
}

void COVAcadScaleItem::LoadScaleList(const std::string& path) {
  // Emptied before the file is opened, so a missing file leaves no old scales to choose from.
  GetConstraints()->RemoveAll();
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
    if (Dialog()) Dialog()->ShowFileNotFound(path);
    return;
  }
  CString line;
  double ratio = 0;
  while (file.ReadString(line)) {
    if (!line.IsEmpty() && ParseScale(line.str(), ratio)) GetConstraints()->AddConstraint(line);
  }
}

double COVAcadScaleItem::GetScale() const {
  double ratio = 0;
  return ParseScale(GetValue().str(), ratio) ? ratio * factor_ : 0.0;
}

void COVAcadScaleItem::SetValue(CString value) {
  double ratio = 0;
  // Texts are compared, not ratios, so 1=100 after 1:100 counts as new. The same text again sends
  // no second notice.
  if (ParseScale(value.str(), ratio) && value.str() != accepted_) {
    accepted_ = value.str();
    CXTPPropertyGridItem::SetValue(value);
    if (bound_) *bound_ = accepted_;
    // Sent last: the owner's handler reads the row's text and scale at once, so both must already
    // be the new ones.
    NotifyOwner(XTP_PGN_ITEMVALUE_CHANGED);
    return;
  }
  CXTPPropertyGridItem::SetValue(CString(accepted_));
}

void COVAcadScaleItem::OnValueChanged(CString value) { SetValue(value); }

void COVAcadScaleItem::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

// ---- push-button rows ---------------------------------------------------------------

COVAcadBigButtonItem::COVAcadBigButtonItem(const CString& caption, COVDlgBasis* dialog,
                                           const CString& buttonText)
    : COVAcadPropItemBase(caption, dialog), buttonText_(buttonText) {
  SetFlags(0);
}

void COVAcadBigButtonItem::OnSelect() {
  CXTPPropertyGridItem::OnSelect();
  // The base rectangle is used since this class's own GetValueRect has no height.
  if (!showInplaceControl(button_, *this, CXTPPropertyGridItem::GetValueRect(), 0, buttonText_)) return;
  if (CXTPPropertyGrid* grid = GetGrid()) button_.SetFont(grid->GetGridView().GetFont(), FALSE);
  button_.SetWindowText(buttonText_);
}

void COVAcadBigButtonItem::OnDeselect() {
  CXTPPropertyGridItem::OnDeselect();
  removeInplaceControl(button_);
}

CRect COVAcadBigButtonItem::GetValueRect() {
  CRect value = CXTPPropertyGridItem::GetValueRect();
  value.top = value.bottom = -2;
  return value;
}

BOOL COVAcadBigButtonItem::OnDrawItemValue(CDC& dc, CRect rect) {
  try {
    dc.DrawText(GetValue(), &rect, DT_SINGLELINE | DT_VCENTER);
  } catch (...) {
  }
  return TRUE;
}

COVAcadVPortItem::COVAcadVPortItem(const CString& caption, COVDlgBasis* dialog)
    : COVAcadBigButtonItem(caption, dialog, CString(frameText("RsBtnVPortStart"))) {}

void COVAcadVPortItem::OnButtonClicked() {
  cFrameDocCntx* context = currentFrameContext();
  if (!context || !Dialog()) return;
  if (frameLayoutName(context->plan.layoutName).empty()) return;
  CFrameLayoutSwitch layout(context->plan.layoutName);
  CDlgViewport viewports(Dialog()->HostWindow(), context->inch);
  Dialog()->HideForPicking();
  // The dialog lists the viewports of the active layout while it starts, so the layout has to be
  // entered before DoModal.
  layout.Enter();
  viewports.DoModal();
  Dialog()->ShowAfterPicking();
}
