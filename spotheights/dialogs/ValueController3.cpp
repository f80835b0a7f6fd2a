// The three-point controller (CValueController3): its state codes and fix
// buttons, the filling of the dialog, names and OK, and the picks of a
// position. The recalculation after a typed or picked value is in
// ValueController3Recalc.cpp.
#include "spotheights/dialogs/ValueController3.h"

#include <algorithm>
#include <optional>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/EditGeometry.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/dialogs/ThreePointCodes.h"
#include "spotheights/dialogs/ValueController3Parts.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using namespace three;
using namespace threeids;

namespace {

// Takes the legs a-b and b-c with their heights dropped, so only the plan counts. The parallel
// test also passes legs that run in opposite directions, so b need not lie between the others:
// (0,0), (10,0), (4,0) gives legs (10,0) and (-6,0) and the answer is true.
bool isCollinearInPlan(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const AcGeVector3d d1(b.x - a.x, b.y - a.y, 0.0), d2(c.x - b.x, c.y - b.y, 0.0);
  // A leg without plan length lies on any line through the other.
  if (d1.isZeroLength() || d2.isZeroLength()) return true;
  return d1.isParallelTo(d2);
}

}  // namespace

CValueController3::CValueController3(CEditDlg* owner) : CValueController(owner) {
  msgFile.setFileName(g_settings.msgFilePath().c_str());
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    if (!p) continue;
    // pos is the working copy that edits and picks change; apply writes it back to the points. The
    // loop accepts an empty slot, but initState, fillDialog and apply need all three points
    // present.
    pos[static_cast<std::size_t>(i)] = p->position();
    preview->setPointRecord(i, p);
  }
}

// ---- state

void CValueController3::initState() {
  // The state word is built field by field from zero and is not applied here. fillDialog later
  // picks its candidates from this word, so it has to be complete before the dialog is filled.
  state = 0;
  for (int i = 0; i < 3; ++i) {
    const bool f = dialog->m_points[static_cast<std::size_t>(i)]->isZVariable();
    setFieldOpen(kEditZ[i], kFixZ[i], f);
    state = withField(state, zField(i), f ? kOpen : kClosed);
  }
  setPairOpen(vd::kSlope12, vd::kDeltaH12, vd::kLockIR1, true);
  setPairOpen(vd::kSlope23, vd::kDeltaH23, vd::kLockIR2, true);
  state = withField(withField(state, kSlope12, kOpen), kSlope23, kOpen);
  setLockButton(vd::kLockIR1, true);
  setLockButton(vd::kLockIR2, true);
  state = withField(withField(state, kIR1, kOn), kIR2, kOn);
  for (int i = 0; i < 3; ++i) {
    const bool f = dialog->m_points[static_cast<std::size_t>(i)]->isXYVariable();
    setPairOpen(kEditX[i], kEditY[i], kFixXY[i], f);
    state = withField(state, xyField(i), f ? kOpen : kClosed);
  }
  // Open in this field means that the points lie on one line in plan; recalculate tests the same
  // field of the applied code to choose between its two sets of rules.
  state = withField(state, kCollinear, isCollinearInPlan(pos[0], pos[1], pos[2]) ? kOpen : kClosed);
}

bool CValueController3::onFixButton(int id) {
  const std::optional<Field> f = fieldOfButton(id);
  if (!f) return false;
  // A fix button asks for the opposite of its field's present value. A field that is neither open
  // nor closed, or an id that belongs to no field, answers false and changes nothing.
  const unsigned now = field(state, *f);
  if (now == kOpen) return setState(kClosed << *f, fieldMask(*f));
  if (now == kClosed) return setState(kOpen << *f, fieldMask(*f));
  return false;
}

// Writes the requested bits into state, then takes the first candidate code that applyState
// accepts. The code that took effect ends up in appliedState, while state keeps the request.
bool CValueController3::setState(std::uint32_t bits, std::uint32_t mask) {
  state = (state & ~mask) | bits;
  // A coupling code changes state again inside applyState; the candidates
  // stay those of the requested code.
  for (const unsigned candidate : candidates(state))
    if (applyState(candidate)) return true;
  std::string text;
  showErrorBox(errText(text, kErrIllegalState));
  // Flipping the requested bits inside the mask brings back the earlier value only because the
  // caller asked for the opposite one: a two-bit field requested as 01 goes back to 10. A caller
  // that requests the value already set would get it reversed here.
  state = (state & ~mask) | (bits ^ mask);
  return false;
}

// Brings the controls in line with one code. The status questions come before the first control is
// touched, so a No leaves the controls and appliedState as they were, though flags already toggled
// keep their new value.
bool CValueController3::applyState(std::uint32_t code) {
  if (!isAccepted(code)) return false;
  if (isCoupling(code)) {
    // P2 open on a line with both slopes open: the two locks switch
    // together, so the other one is clicked as well.
    clickButton(couplingClick(code, lockIR1, lockIR2));
    // The coupling code itself is neither shown nor recorded; appliedState is left to the state
    // change that the click sets off.
    return true;
  }
  bool z[3], xy[3];
  for (int i = 0; i < 3; ++i) {
    z[i] = isOpen(code, zField(i));
    xy[i] = isOpen(code, xyField(i));
  }
  if (!confirmFixChanges(z[0], xy[0], z[1], xy[1], z[2], xy[2])) return false;
  for (int i = 0; i < 3; ++i) {
    setFieldOpen(kEditZ[i], kFixZ[i], z[i]);
    setPairOpen(kEditX[i], kEditY[i], kFixXY[i], xy[i]);
  }
  setPairOpen(vd::kSlope12, vd::kDeltaH12, vd::kLockIR1, isOpen(code, kSlope12));
  setPairOpen(vd::kSlope23, vd::kDeltaH23, vd::kLockIR2, isOpen(code, kSlope23));
  // A code may leave a lock undefined; its button then keeps the picture it has.
  if (field(code, kIR1) != kNone) setLockButton(vd::kLockIR1, field(code, kIR1) == kOn);
  if (field(code, kIR2) != kNone) setLockButton(vd::kLockIR2, field(code, kIR2) == kOn);
  for (int i = 0; i < 3; ++i) enableControl(kPickButton[i], xy[i]);
  if (const auto arrows = arrowPictures(code)) {
    setTriStateButton(vd::kArrow12, arrows->z1z2);
    setTriStateButton(vd::kArrow23, arrows->z2z3);
  }
  // Recorded last, once the controls match. The recalculation reads this value and not state to
  // find the followers and the shown pairs.
  appliedState = code;
  return true;
}

bool CValueController3::confirmFixChanges(bool z1, bool xy1, bool z2, bool xy2, bool z3, bool xy3) {
  // The parameters come height first, but the questions go plan first, so even places are XY and
  // odd ones Z. Place 3, for example, is zVariable[1], the height of P2.
  const bool wanted[6] = {xy1, z1, xy2, z2, xy3, z3};
  for (int v = 0; v < 6; ++v) {
    bool& working =
        v % 2 == 0 ? xyVariable[static_cast<std::size_t>(v / 2)] : zVariable[static_cast<std::size_t>(v / 2)];
    if (wanted[v] == working) continue;
    if (!askStatusQuestion(kMsgFixed)) return false;
    // The flag follows each Yes at once. When a later question gets a No, the next candidate code
    // asks only about the flags that still differ from it.
    working = !working;
  }
  return true;
}

// ---- filling, names, first showing, OK

bool CValueController3::fillDialog() {
  for (int i = 0; i < 3; ++i) {
    const CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    const AcGePoint3d at = p->position();
    setEditValue(kEditX[i], at.x);
    setEditValue(kEditY[i], at.y);
    setEditValue(kEditZ[i], at.z);
  }
  for (int k = 0; k < 2; ++k) {
    const AcGePoint3d a = dialog->m_points[static_cast<std::size_t>(k)]->position();
    const AcGePoint3d b = dialog->m_points[static_cast<std::size_t>(k + 1)]->position();
    calc.m_fixedLength = dialog->m_betweenLength;
    double s = 0.0;
    // Declared inside the loop, so a leg without a slope shows an empty field and not the slope of
    // the leg before it.
    std::string text;
    // Points on one plan position have no slope: the field stays empty.
    if (calc.slopeOf(a, b, s, preview->connectionId(k))) formatSlope(s, text, g_settings.linearPrecision);
    setEditText(kSlopeEdit[k], text);
    setEditValue(kDeltaEdit[k], deltaHeightOf(a, b));
  }
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    const std::string name = p->annotationText(1, false);
    if (CTxtEdit* edit = dialog->nameEdit(kNameEdit[i])) edit->setText(name);
    preview->setPointName(i, name);
  }
  for (int i = 0; i < 3; ++i)
    if (CCtlBitmapButton* b = dialog->button(kPickButton[i])) {
      b->setBitmap(vd::kBmpPick, true);
      b->Invalidate();
    }
  if (CCtlBitmapButton* b = dialog->button(vd::kMiddleHeight)) {
    b->setBitmap(vd::kBmpMiddleOnLine, true);
    b->Invalidate();
  }
  // The working flags must hold the points' own status before a code is applied below, because
  // confirmFixChanges compares against them and asks about each difference.
  for (int i = 0; i < 3; ++i) {
    const CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    xyVariable[static_cast<std::size_t>(i)] = p->isXYVariable();
    zVariable[static_cast<std::size_t>(i)] = p->isZVariable();
  }
  for (const unsigned candidate : fillCandidates(state))
    if (applyState(candidate)) return true;
  alert("Illegal_state ", "Illegal state.");
  // When no candidate is accepted, the dialog falls back to everything closed, and filling still
  // answers true.
  state = kAllClosed;
  applyState(state);
  return true;
}

void CValueController3::validateName(int id) {
  if (id == vd::kName1 || id == vd::kName2 || id == vd::kName3) checkNameEdit(id);
}

bool CValueController3::updateControls() {
  for (const int id : {vd::kZ1, vd::kZ2, vd::kZ3}) {
    CNumEdit* edit = dialog->numEdit(id);
    // Closed heights are passed over, since the user could not have typed them.
    if (!edit || !isWritable(id)) continue;
    double v = edit->value();
    COutLimits limits(dialog);
    if (limits.checkHeightInLimits(v)) continue;
    // The user took a limit: the edit commits it when it loses the focus.
    skipHeightCheck = true;
    setEditValue(id, v);
    // Text set by the program does not count as a user's change in an edit control, so the
    // modified flag is raised by hand before the focus moves on.
    edit->SendMessage(EM_SETMODIFY, 1);
    // The focus has to go to a different edit for this one to lose it: from Z1 to Z2, and from Z2
    // or Z3 to Z1. The loop then stops, so one call corrects one height at most.
    if (CWnd* next = dialog->GetDlgItem(id == vd::kZ1 ? vd::kZ2 : vd::kZ1)) next->SetFocus();
    break;
  }
  return true;
}

bool CValueController3::apply() {
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    applyStatus(i, p);
    applyName(kNameEdit[i], p);
    // Here the working position reaches the point itself; until OK, edits and picks of a position
    // gather in pos.
    p->applyPosition(pos[static_cast<std::size_t>(i)]);
  }
  return true;
}

// ---- operations of the recalculation

bool CValueController3::interpolateMiddleHeight(const AcGePoint3d& p1, AcGePoint3d& p2,
                                                const AcGePoint3d& p3) {
  if (p1.isEqualTo(p2) || p2.isEqualTo(p3) || p3.isEqualTo(p1)) return false;
  const double l1 = segmentLength(p1, p2, 0);
  const double l2 = segmentLength(p2, p3, 1);
  // All three on one plan position: no share of the way to take.
  if (l1 + l2 <= AcGeContext::gTol.equalPoint()) return false;
  // Shares the rise by leg length: heights 100 and 104 with legs of 30 and 10 give 100 + 4 * 30 /
  // 40 = 103. A single leg of length zero is allowed and gives p2 the height of the end it
  // touches.
  p2.z = p1.z + (p3.z - p1.z) * l1 / (l1 + l2);
  return true;
}

void CValueController3::pickPointWithJig(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                                         int target, int mode) {
  // Each outcome below runs on to bringBack, so the dialog returns after a cancelled or refused
  // pick too. An early return in between would leave it aside.
  stepAside(dialog);
  AcGePoint3d out;
  const int result = jig.acquire(p1, p2, p3, target, mode, out);
  // The jig stops at a neighbour; a point left there would merge with it.
  const int overlapped = result == RTNORM ? overlappedPoint(out, target - 1) : -1;
  if (overlapped >= 0) {
    std::string text;
    // The three overlap messages have consecutive numbers, so the index of the point that was hit
    // selects its text.
    showErrorBox(errText(text, kErrOverlaps1stPoint + overlapped));
  } else if (result == RTNORM && target >= 1 && target <= 3) {
    pos[static_cast<std::size_t>(target - 1)] = out;
  } else {
    alert("SelectError ", "SelectError");
  }
  bringBack(dialog);
}

int CValueController3::overlappedPoint(const AcGePoint3d& at, int k) const {
  // Heights are zeroed on both sides, so two points above each other count as one. Point k is
  // skipped, as it would otherwise match its own old place; of several hits the lowest index is
  // returned.
  const AcGePoint3d flat(at.x, at.y, 0.0);
  for (int j = 0; j < 3; ++j) {
    const AcGePoint3d& other = pos[static_cast<std::size_t>(j)];
    if (j != k && flat.isEqualTo(AcGePoint3d(other.x, other.y, 0.0), g_settings.pointTolerance)) return j;
  }
  return -1;
}

void CValueController3::alert(const char* key, const char* def) {
  alertText = msgFile.readText(msgSection.c_str(), key, def);
  acedAlert(alertText.c_str());
}
