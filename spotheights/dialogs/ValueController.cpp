/*
 * Runs the editing of one point and supplies the helpers that larger controllers build on. state
 * is the requested code and appliedState the last accepted one: a button click changes state,
 * applyState sets the controls from it, and recalculate chooses its work by appliedState.
 * initState must run before fillDialog, which loads the working flags and applies the state. Typed
 * and picked coordinates go into pos and from there to the preview. The points themselves are
 * written only by apply and its helpers, from the flags, the name edits and pos.
 */
#include "spotheights/dialogs/ValueController.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/dialogs/WindowText.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

CValueController* currentController = nullptr;

namespace {

constexpr std::uint32_t kZ1Mask = 0x3, kXY1Mask = 0xC;

// The one-point codes.
constexpr std::uint32_t kOnePointAllOpen = 5, kOnePointZClosed = 6, kOnePointXYClosed = 9,
                        kOnePointAllClosed = 10;

// Both fields must be 01 or 10; a field of 00 or 11 is refused. With Z in bits 0-1 and XY in bits
// 2-3, 6 is 0110, XY open and Z closed, and 9 is 1001, the reverse.
bool isOnePointCode(std::uint32_t code) {
  return code == kOnePointAllOpen || code == kOnePointZClosed || code == kOnePointXYClosed ||
         code == kOnePointAllClosed;
}

}  // namespace

// Reads the first point's position once, so m_points must be filled beforehand; without a first
// point pos[0] stays at the origin.
CValueController::CValueController(CEditDlg* owner) : dialog(owner) {
  preview = &dialog->m_preview;
  pos = {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)};
  if (dialog->m_points[0]) pos[0] = dialog->m_points[0]->position();
  skipHeightCheck = false;
}

CValueController::~CValueController() = default;

// ---- the one-point steps

bool CValueController::setState(std::uint32_t bits, std::uint32_t mask) {
  state = (state & ~mask) | bits;
  if (applyState(state)) return true;
  std::string text;
  showErrorBox(errText(text, kErrIllegalState));
  // The field is put back by flipping its two bits, which works because it held the other one of
  // 01 and 10. With mask 0xC and refused bits 8, 0xC ^ 8 gives 4, open again.
  state = (state & ~mask) | ((mask & 0xF) ^ bits);
  return false;
}

bool CValueController::applyState(std::uint32_t code) {
  if (!isOnePointCode(code)) return false;
  const bool zOpen = fieldcode::at(code, 0) == fieldcode::kOpen;
  const bool xyOpen = fieldcode::at(code, 2) == fieldcode::kOpen;
  // Asked before the first control is touched, so a No leaves the controls and appliedState as
  // they were.
  if (!confirmFixChange(zOpen, xyOpen)) return false;
  setFieldOpen(vd::kZ1, vd::kFixZ1, zOpen);
  setPairOpen(vd::kX1, vd::kY1, vd::kFixXY1, xyOpen);
  enableControl(vd::kPick1, xyOpen);
  appliedState = code;
  return true;
}

// Builds state from the point's own flags: a variable height with a fixed plan position gives 1 |
// 8 = 9. appliedState is not set here; that waits for the applyState call in fillDialog.
void CValueController::initState() {
  state = 0;
  const CSlopePoint* p = dialog->m_points[0];
  const bool z = p->isZVariable();
  setFieldOpen(vd::kZ1, vd::kFixZ1, z);
  state |= z ? 1u : 2u;
  const bool xy = p->isXYVariable();
  setPairOpen(vd::kX1, vd::kY1, vd::kFixXY1, xy);
  state |= xy ? 4u : 8u;
}

bool CValueController::onFixButton(int id) {
  std::uint32_t mask = 0;
  if (id == vd::kFixXY1) mask = kXY1Mask;
  if (id == vd::kFixZ1) mask = kZ1Mask;
  if (!mask) return false;
  // The shift moves the new field value to its place. For kFixXY1 in state 5 the field is 1, so
  // setState gets bits 8 under mask 0xC and asks for code 9.
  const int shift = mask == kZ1Mask ? 0 : 2;
  const std::uint32_t field = fieldcode::at(state, shift);
  if (field == fieldcode::kOpen) return setState(fieldcode::kClosed << shift, mask);
  if (field == fieldcode::kClosed) return setState(fieldcode::kOpen << shift, mask);
  return false;
}

// Works on appliedState, not state, so an id whose value is closed in the accepted code changes
// nothing. After a cancelled pick pos[0] is as before, and the edits are simply written again from
// it.
bool CValueController::recalculate(int id) {
  switch (appliedState) {
    case kOnePointAllOpen:
      if (id == vd::kX1 || id == vd::kY1 || id == vd::kZ1) readCoordinate(id, pos[0]);
      if (id == vd::kPick1) {
        selectEditPoint(pos[0], 2, 1);
        setEditValue(vd::kX1, pos[0].x);
        setEditValue(vd::kY1, pos[0].y);
        setEditValue(vd::kZ1, pos[0].z);
      }
      break;
    case kOnePointZClosed:
      if (id == vd::kX1 || id == vd::kY1) readCoordinate(id, pos[0]);
      if (id == vd::kPick1) {
        selectEditPoint(pos[0], 0, 1);
        setEditValue(vd::kX1, pos[0].x);
        setEditValue(vd::kY1, pos[0].y);
      }
      break;
    case kOnePointXYClosed:
      if (id == vd::kZ1) readCoordinate(id, pos[0]);
      break;
    default:
      break;
  }
  if (appliedState != kOnePointAllClosed) previewPoint(0);
  repaintPreview();
  return true;
}

bool CValueController::fillDialog() {
  CSlopePoint* p = dialog->m_points[0];
  const AcGePoint3d at = p->position();
  setEditValue(vd::kX1, at.x);
  setEditValue(vd::kY1, at.y);
  setEditValue(vd::kZ1, at.z);
  const std::string name = p->annotationText(1, false);
  if (CTxtEdit* edit = dialog->nameEdit(vd::kName1)) edit->setText(name);
  preview->setPointName(0, name);
  if (CCtlBitmapButton* pick = dialog->button(vd::kPick1)) {
    pick->setBitmap(vd::kBmpPick, true);
    pick->Invalidate();
  }
  // The working flags must match the point before applyState runs; otherwise confirmFixChange
  // would ask about a change nobody made.
  xyVariable[0] = p->isXYVariable();
  zVariable[0] = p->isZVariable();
  applyState(state);
  return true;
}

// The steps are independent: a No or a refused name leaves out only its own step, and the position
// is still applied.
bool CValueController::apply() {
  CSlopePoint* p = dialog->m_points[0];
  applyStatus(0, p);
  applyName(vd::kName1, p);
  p->applyPosition(pos[0]);
  return true;
}

void CValueController::validateName(int id) {
  if (id == vd::kName1) checkNameEdit(id);
}

bool CValueController::updateControls() {
  if (CNumEdit* z = dialog->numEdit(vd::kZ1); z && isWritable(vd::kZ1)) z->SetFocus();
  dialog->SetFocus();
  return true;
}

// Flips only the working flags; the point keeps its own status until applyStatus asks again during
// apply. A field that already matches its flag raises no question.
bool CValueController::confirmFixChange(bool zNew, bool xyNew) {
  if (xyNew != xyVariable[0]) {
    if (!askStatusQuestion(27)) return false;
    xyVariable[0] = !xyVariable[0];
  }
  if (zNew != zVariable[0]) {
    if (!askStatusQuestion(27)) return false;
    zVariable[0] = !zVariable[0];
  }
  return true;
}

// ---- control helpers

void CValueController::setLockButton(int id, bool on) {
  // The mode is recorded before the button is looked up, so it holds even where the dialog has no
  // such button.
  if (id == vd::kLockIR1) lockIR1 = on;
  if (id == vd::kLockIR2) lockIR2 = on;
  CCtlBitmapButton* b = dialog->button(id);
  if (!b) return;
  if (id == vd::kLockIR1 || id == vd::kLockIR2) b->setBitmap(on ? vd::kBmpLockOn : vd::kBmpLockOff, true);
  b->Invalidate();
}

void CValueController::setTriStateButton(int id, int mode) {
  CCtlBitmapButton* b = dialog->button(id);
  if (!b) return;
  static constexpr unsigned kBitmaps[] = {vd::kBmpArrowLeft, vd::kBmpArrowRight, vd::kBmpLine};
  // A mode outside 0 to 2 keeps the present picture.
  if (mode >= 0 && mode <= 2) b->setBitmap(kBitmaps[mode], true);
  b->Invalidate();
}

void CValueController::setFieldOpen(int editId, int buttonId, bool open) {
  if (CNumEdit* e = dialog->numEdit(editId)) e->SetReadOnly(!open);
  if (CCtlBitmapButton* b = dialog->button(buttonId)) {
    b->setBitmap(open ? vd::kBmpOpen : vd::kBmpClosed, true);
    b->Invalidate();
  }
}

void CValueController::setPairOpen(int editId1, int editId2, int buttonId, bool open) {
  if (CNumEdit* e = dialog->numEdit(editId1)) e->SetReadOnly(!open);
  if (CNumEdit* e = dialog->numEdit(editId2)) e->SetReadOnly(!open);
  CCtlBitmapButton* b = dialog->button(buttonId);
  if (!b) return;
  // The lock buttons keep their letter; only the padlocks follow the field.
  if (buttonId != vd::kLockIR1 && buttonId != vd::kLockIR2)
    b->setBitmap(open ? vd::kBmpOpen : vd::kBmpClosed, true);
  b->Invalidate();
}

void CValueController::enableControl(int id, bool enable) {
  if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

bool CValueController::setEditValue(int id, double value) {
  if (CNumEdit* e = dialog->numEdit(id)) e->setValue(value);
  return true;
}

bool CValueController::setEditText(int id, const std::string& text) {
  if (CNumEdit* e = dialog->numEdit(id)) e->setText(text);
  return true;
}

// Leaves out unchanged when the edit does not exist, so callers give it a value first.
bool CValueController::readEditFloat(int id, float& out) {
  if (CNumEdit* e = dialog->numEdit(id)) out = static_cast<float>(e->value());
  return true;
}

bool CValueController::negateEdit(int id) {
  if (CNumEdit* e = dialog->numEdit(id)) e->setValue(e->value() * -1.0);
  return true;
}

// Reads the style bit that SetReadOnly changes, so the answer follows the applied state. A control
// that does not exist counts as read-only.
bool CValueController::isWritable(int editId) const {
  const CWnd* w = dialog->GetDlgItem(editId);
  return w && !(w->GetStyle() & ES_READONLY);
}

bool CValueController::readCoordinate(int id, AcGePoint3d& p) {
  CNumEdit* e = dialog->numEdit(id);
  if (!e) return false;
  switch (id) {
    case vd::kX1:
    case vd::kX2:
    case vd::kX3:
      p.x = e->value();
      return true;
    case vd::kY1:
    case vd::kY2:
    case vd::kY3:
      p.y = e->value();
      return true;
    case vd::kZ1:
    case vd::kZ2:
    case vd::kZ3: {
      double v = e->value();
      // Whatever the check leaves in v goes both to the edit and into p, so the two agree.
      if (!dialog->m_firstShowPending && !skipHeightCheck) {
        COutLimits limits(dialog);
        if (!limits.checkHeightInLimits(v)) setEditValue(id, v);
      }
      p.z = v;
      // The skip covers one height: reads of X or Y return earlier and leave the flag set for the
      // next Z.
      skipHeightCheck = false;
      return true;
    }
    default:
      return false;
  }
}

bool CValueController::readSlope(int id, double& ratio) {
  CNumEdit* e = dialog->numEdit(id);
  // A missing edit counts as slope 0. The limits are checked in the displayed unit, before
  // slopeFromDisplay turns the value into a ratio.
  double v = e ? e->value() : 0.0;
  if (!dialog->m_firstShowPending) {
    COutLimits limits(dialog);
    if (!limits.checkSlopeInLimits(v)) setEditValue(id, v);
  }
  slopeFromDisplay(v, ratio);
  return true;
}

double CValueController::segmentLength(const AcGePoint3d& a, const AcGePoint3d& b, int segment) {
  calc.m_fixedLength = dialog->m_betweenLength;
  // Heights are dropped so that the fallback distance is a plan length: (0, 0, 5) and (3, 4, 9)
  // give 5.
  AcGePoint3d flatA(a.x, a.y, 0.0), flatB(b.x, b.y, 0.0);
  double length = 0.0;
  if (!calc.pathLength(preview->connectionId(segment), flatA, flatB, length))
    length = flatA.distanceTo(flatB);
  // An override other than 0 wins over both the path length and the straight distance.
  if (calc.m_fixedLength != 0.0) length = calc.m_fixedLength;
  return length;
}

// b must point to a real point. calc is shared by all the calculations, so the dialog's present
// length override is copied into it before each use; without that, an earlier override would still
// count.
double CValueController::heightAlong(const AcGePoint3d& a, AcGePoint3d* b, double slope, bool falls,
                                     int segment) {
  calc.m_fixedLength = dialog->m_betweenLength;
  return calc.heightAtLength(a, *b, slope, falls, preview->connectionId(segment));
}

double CValueController::heightAlongDir(const AcGePoint3d& a, AcGePoint3d* b, double slope, int segment) {
  calc.m_fixedLength = dialog->m_betweenLength;
  return calc.heightAtLengthDir(a, *b, slope, preview->connectionId(segment));
}

void CValueController::slopeText(std::string& out, const AcGePoint3d& a, const AcGePoint3d& b, int falls,
                                 int segment) {
  calc.m_fixedLength = dialog->m_betweenLength;
  double v = 0.0;
  // Points that coincide in plan have no slope: the field stays empty.
  if (!calc.partOfRise(a, b, falls != 0, v, preview->connectionId(segment))) {
    out.clear();
    return;
  }
  formatSlope(v, out, g_settings.linearPrecision);
}

// out changes only when the rays meet; otherwise the caller's point stays as it was.
bool CValueController::intersectSlopeRays(const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3d& out,
                                          double slopeA, double slopeB, bool flag) {
  if (const auto meet = slopeRaysMeet(a, b, slopeA, slopeB, flag)) {
    out = *meet;
    return true;
  }
  acedAlert(moduleText("EDIT_VALUES", "NoIntersect ", "NoIntersect").c_str());
  return false;
}

// point counts from 1 while m_points counts from 0. The dialog steps aside for the pick and is
// brought back whatever its outcome, so an early return added in between would leave it aside.
void CValueController::selectEditPoint(AcGePoint3d& p, int mode, int point) {
  std::string prompt;
  msgText(prompt, kMsgSelectPoint);
  stepAside(dialog);
  // Picks from the palette run in its session; a dialog opened elsewhere
  // makes its own.
  CPickSession* session = getPickSession();
  std::optional<CPickSession> own;
  if (!session) session = &own.emplace(-1);
  CSlopePoint* reference = dialog->m_points[static_cast<std::size_t>(point - 1)];
  session->pickPoint(prompt.c_str(), reference);
  const AcGePoint3d q = session->lastPoint();
  if (session->status() == RTNORM) {
    // The hit is compared by block id with the points the dialog edits. Taking a position from one
    // of them would tie a point to itself or to its neighbour, so p stays unchanged then.
    const CSlopePoint* hit = session->pickedPoint();
    bool own_point = false;
    for (int i = 0; hit && i < dialog->pointCount(); ++i)
      if (dialog->m_points[static_cast<std::size_t>(i)] &&
          dialog->m_points[static_cast<std::size_t>(i)]->blockId() == hit->blockId())
        own_point = true;
    if (own_point) {
      acedAlert(moduleText("EDIT_VALUES", "Select_edit_point ", "You can't select edit point").c_str());
    } else if (mode == 0) {
      p.x = q.x;
      p.y = q.y;
    } else if (mode == 1) {
      p.z = q.z;
    } else {
      p = q;
    }
  }
  bringBack(dialog);
}

// ---- names, status and clicks

int CValueController::nameRefusal(int id, const std::string& text) {
  // Compared as the point will show it, prefix and suffix added.
  const std::string name = pointNameFor(text);
  // A text with nothing left once prefix and suffix are removed is refused before the uniqueness
  // checks.
  if (nameWithoutAffixes(name).empty()) return kErrNameNeeded;
  // The name edits have consecutive ids from kName1, so the difference is the point index; an id
  // outside the dialog's points gives no own point.
  const int index = id - vd::kName1;
  const CSlopePoint* own = index >= 0 && index < dialog->pointCount()
                               ? dialog->m_points[static_cast<std::size_t>(index)]
                               : nullptr;
  if (!isPointNameUnique(name, own)) return kErrNotUniqueName;
  for (int other = vd::kName1; other < vd::kName1 + dialog->pointCount(); ++other) {
    if (other == id) continue;
    // Read from the window rather than from committedText, so a name still being typed in another
    // edit counts too.
    if (name == pointNameFor(windowText(dialog->GetDlgItem(other)))) return kErrNotUniqueName;
  }
  return kErrOK;
}

void CValueController::checkNameEdit(int id) {
  CTxtEdit* edit = dialog->nameEdit(id);
  if (!edit) return;
  const std::string text = windowText(edit);
  const int refusal = nameRefusal(id, text);
  if (refusal == kErrOK) {
    // setText makes this the committed text, which applyName later accepts without a second check.
    edit->setText(text);
    preview->setPointName(id - vd::kName1, text);
    return;
  }
  showNameRefusal(dialog->GetSafeHwnd(), refusal);
  edit->restoreText();
}

void CValueController::applyName(int id, CSlopePoint* point) {
  CTxtEdit* edit = dialog->nameEdit(id);
  if (!edit || !point) return;
  const std::string text = windowText(edit);
  // A name left as it was, or one already checked by Enter, stands; a name
  // typed without Enter gets the same check first.
  if (text == point->annotationText(1, false) || text == edit->committedText()) {
    point->setAnnotationText(1, text);
    return;
  }
  if (const int refusal = nameRefusal(id, text); refusal != kErrOK) {
    showNameRefusal(dialog->GetSafeHwnd(), refusal);
    return;
  }
  point->setAnnotationText(1, text);
}

void CValueController::applyStatus(int i, CSlopePoint* point) {
  const auto k = static_cast<std::size_t>(i);
  // The question comes only where the working flag and the point differ; a No keeps the point's
  // own flag.
  if (point->isXYVariable() != xyVariable[k] && askStatusQuestion(24)) point->setXYVariable(xyVariable[k]);
  if (point->isZVariable() != zVariable[k] && askStatusQuestion(25)) point->setZVariable(zVariable[k]);
}

bool CValueController::askStatusQuestion(int msgIndex) {
  std::string text, caption;
  msgText(text, msgIndex);
  msgText(caption, 26);
  return dialog->MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Sent, not posted: a caller that clicks several buttons in a row needs each change of state
// finished before the next click.
void CValueController::clickButton(int id) {
  const CWnd* b = dialog->GetDlgItem(id);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(b ? b->GetSafeHwnd() : nullptr));
}

// UpdateWindow paints now instead of leaving it to the message loop. Before the preview has a
// window there is nothing to paint.
void CValueController::repaintPreview() {
  if (!preview->GetSafeHwnd()) return;
  preview->Invalidate();
  preview->UpdateWindow();
}

// Call this after pos[i] changes and follow it with repaintPreview to make the change visible at
// once.
void CValueController::previewPoint(int i) {
  const AcGePoint3d& p = pos[static_cast<std::size_t>(i)];
  preview->setPoint(i, &p.x, &p.y, &p.z);
}
