/*
 * Edits two points whose open fields decide how they depend on each other. A button click changes
 * state; two candidate codes are derived from it, with the slope pair open and then closed, and
 * the accepted one becomes appliedState. recalculate reads an edited value into pos, moves what
 * depends on it and updates edits and preview. state keeps the lock mode even while appliedState
 * has no lock field, so the two codes are not interchangeable. initState comes before fillDialog,
 * and the points are written only in apply.
 */
#include "spotheights/dialogs/ValueController2.h"

#include "platform/cad/ed/Output.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

bool isOpenAt(std::uint32_t code, int shift) { return fieldcode::at(code, shift) == fieldcode::kOpen; }

// The two candidates for a requested state: slope pair open with the
// remembered lock mode, then slope pair closed without a lock field.
std::uint32_t withSlopeOpen(std::uint32_t s) { return (s & ~0x200u) | 0x100u; }
// 0xD00 covers bit 8 and the lock bits 10 and 11, so 0xA9A becomes 0x29A.
std::uint32_t withSlopeClosed(std::uint32_t s) { return (s & ~0xD00u) | 0x200u; }

}  // namespace

// Both applyState and recalculate ask this list, so a code added here also needs its case in
// recalculate and its place in the preview choice at the end.
bool CValueController2::isAccepted(std::uint32_t code) {
  switch (code) {
    case k602:
    case k614:
    case k618:
    case k665:
    case k677:
    case k678:
    case k682:
    case k1434:
    case k1449:
    case k2458:
    case k2473:
      return true;
    default:
      return false;
  }
}

CValueController2::CValueController2(CEditDlg* owner) : CValueController(owner) {
  for (int i = 0; i < 2; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    // A missing point is skipped and keeps the position the base constructor gave it.
    if (!p) continue;
    pos[static_cast<std::size_t>(i)] = p->position();
    preview->setPointRecord(i, p);
  }
}

// The open pair is tried first and wins where it is accepted. For state 0xA9A, only Z2 open and
// the lock off, the candidates are 0x99A and 0x29A. state itself is not changed, so its lock bits
// survive a closed pair.
bool CValueController2::applyWithSlopePair() {
  return applyState(withSlopeOpen(state)) || applyState(withSlopeClosed(state));
}

bool CValueController2::setState(std::uint32_t bits, std::uint32_t mask) {
  state = (state & ~mask) | bits;
  if (applyWithSlopePair()) return true;
  std::string text;
  showErrorBox(errText(text, kErrIllegalState));
  // The refused field returns to its other value: mask 0x30 with bits 0x20 gives 0x10 again.
  state = (state & ~mask) | ((mask & 0xFFFu) ^ bits);
  return false;
}

bool CValueController2::applyState(std::uint32_t code) {
  if (!isAccepted(code)) return false;
  const bool z1 = isOpenAt(code, 0), xy1 = isOpenAt(code, 2), z2 = isOpenAt(code, 4), xy2 = isOpenAt(code, 6);
  const bool slope = isOpenAt(code, 8);
  if (!confirmFixChanges(z1, xy1, z2, xy2)) return false;
  setFieldOpen(vd::kZ1, vd::kFixZ1, z1);
  setPairOpen(vd::kX1, vd::kY1, vd::kFixXY1, xy1);
  setFieldOpen(vd::kZ2, vd::kFixZ2, z2);
  setPairOpen(vd::kX2, vd::kY2, vd::kFixXY2, xy2);
  setPairOpen(vd::kSlope12, vd::kDeltaH12, vd::kLockIR1, slope);
  // With the slope pair closed the code has no lock field, so the lock button keeps its last mode.
  if (slope) setLockButton(vd::kLockIR1, isOpenAt(code, 10));
  const bool first = z1 || xy1, second = z2 || xy2;
  // An arrow appears only when one point alone has open values: picture 0 for the first, 1 for the
  // second. Both or neither give the plain line, 2.
  setTriStateButton(vd::kArrow12, first && !second ? 0 : (second && !first ? 1 : 2));
  enableControl(vd::kPick1, xy1);
  enableControl(vd::kPick2, xy2);
  appliedState = code;
  return true;
}

// The slope pair starts closed and the lock off, whatever the points say: two fully fixed points
// give 0xAAA, two fully variable ones 0xA55. fillDialog then tries the open pair as well.
void CValueController2::initState() {
  state = 0;
  const CSlopePoint* p1 = dialog->m_points[0];
  const CSlopePoint* p2 = dialog->m_points[1];
  bool f = p1->isZVariable();
  setFieldOpen(vd::kZ1, vd::kFixZ1, f);
  state |= (f ? fieldcode::kOpen : fieldcode::kClosed) << 0;
  f = p2->isZVariable();
  setFieldOpen(vd::kZ2, vd::kFixZ2, f);
  state |= (f ? fieldcode::kOpen : fieldcode::kClosed) << 4;
  setPairOpen(vd::kSlope12, vd::kDeltaH12, vd::kLockIR1, false);
  state |= fieldcode::kClosed << 8;
  setLockButton(vd::kLockIR1, false);
  state |= fieldcode::kClosed << 10;
  f = p1->isXYVariable();
  setPairOpen(vd::kX1, vd::kY1, vd::kFixXY1, f);
  state |= (f ? fieldcode::kOpen : fieldcode::kClosed) << 2;
  f = p2->isXYVariable();
  setPairOpen(vd::kX2, vd::kY2, vd::kFixXY2, f);
  state |= (f ? fieldcode::kOpen : fieldcode::kClosed) << 6;
}

bool CValueController2::onFixButton(int id) {
  int shift = -1;
  switch (id) {
    case vd::kFixXY1:
      shift = 2;
      break;
    case vd::kFixZ1:
      shift = 0;
      break;
    case vd::kLockIR1:
      // The lock is flipped in state like a fix field. When the accepted candidate has the pair
      // closed, the new mode is only remembered for later.
      shift = 10;
      break;
    case vd::kFixXY2:
      shift = 6;
      break;
    case vd::kFixZ2:
      shift = 4;
      break;
    default:
      return false;
  }
  const std::uint32_t mask = 3u << shift;
  const std::uint32_t field = fieldcode::at(state, shift);
  if (field == fieldcode::kOpen) return setState(fieldcode::kClosed << shift, mask);
  if (field == fieldcode::kClosed) return setState(fieldcode::kOpen << shift, mask);
  return false;
}

bool CValueController2::confirmFixChanges(bool z1, bool xy1, bool z2, bool xy2) {
  // The two arrays are compared by index, so they must keep the same order.
  const bool wanted[] = {xy1, z1, xy2, z2};
  bool* working[] = {&xyVariable[0], &zVariable[0], &xyVariable[1], &zVariable[1]};
  for (int i = 0; i < 4; ++i) {
    if (wanted[i] == *working[i]) continue;
    if (!askStatusQuestion(27)) return false;
    *working[i] = !*working[i];
  }
  return true;
}

bool CValueController2::fillDialog() {
  CSlopePoint* p1 = dialog->m_points[0];
  CSlopePoint* p2 = dialog->m_points[1];
  const AcGePoint3d a = p1->position(), b = p2->position();
  setEditValue(vd::kX1, a.x);
  setEditValue(vd::kY1, a.y);
  setEditValue(vd::kZ1, a.z);
  setEditValue(vd::kX2, b.x);
  setEditValue(vd::kY2, b.y);
  setEditValue(vd::kZ2, b.z);
  // The override has to be in calc before the slope is computed.
  calc.m_fixedLength = dialog->m_betweenLength;
  double s = 0.0;
  std::string text;
  // Points that coincide in plan have no slope: the field stays empty.
  if (calc.slopeOf(a, b, s, preview->connectionId(0))) formatSlope(s, text, g_settings.linearPrecision);
  setEditText(vd::kSlope12, text);
  double dh = 0.0;
  deltaH(a, b, dh);
  setEditValue(vd::kDeltaH12, dh);
  for (int i = 0; i < 2; ++i) {
    const std::string name = dialog->m_points[static_cast<std::size_t>(i)]->annotationText(1, false);
    if (CTxtEdit* edit = dialog->nameEdit(vd::kName1 + i)) edit->setText(name);
    preview->setPointName(i, name);
    if (CCtlBitmapButton* pick = dialog->button(vd::kPick1 + i)) {
      pick->setBitmap(vd::kBmpPick, true);
      pick->Invalidate();
    }
  }
  // Loaded before a code is applied, so that fields still equal to the points' flags raise no
  // question.
  xyVariable[0] = p1->isXYVariable();
  zVariable[0] = p1->isZVariable();
  xyVariable[1] = p2->isXYVariable();
  zVariable[1] = p2->isZVariable();
  if (applyWithSlopePair()) return true;
  acedAlert(moduleText("EDIT_VALUES", "Illegal_state ", "Illegal state.").c_str());
  state = 0xAAA;
  applyState(state);
  return true;
}

bool CValueController2::apply() {
  for (int i = 0; i < 2; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    applyStatus(i, p);
    applyName(vd::kName1 + i, p);
    // Takes pos, not the edit texts: a typed coordinate counts only once recalculate has read it.
    p->applyPosition(pos[static_cast<std::size_t>(i)]);
  }
  return true;
}

void CValueController2::validateName(int id) {
  if (id == vd::kName1 || id == vd::kName2) checkNameEdit(id);
}

bool CValueController2::updateControls() {
  COutLimits limits(dialog);
  // Corrects one writable height and answers true if it had to. skipHeightCheck keeps the next
  // height read from checking the corrected value a second time.
  const auto corrected = [&](int id, int next) {
    if (!isWritable(id)) return false;
    CNumEdit* edit = dialog->numEdit(id);
    double v = edit->value();
    if (limits.checkHeightInLimits(v)) return false;
    skipHeightCheck = true;
    setEditValue(id, v);
    edit->SetModify(TRUE);
    if (CWnd* other = dialog->GetDlgItem(next)) other->SetFocus();
    return true;
  };
  // Z2 is looked at only when Z1 needed no correction, since the skip covers a single read.
  if (!corrected(vd::kZ1, vd::kZ2)) corrected(vd::kZ2, vd::kZ1);
  return true;
}

// ---- recalculation

bool CValueController2::lockOn() const { return isOpenAt(appliedState, 8) && isOpenAt(appliedState, 10); }

// f is the moving point. The lock on shows (R.z - F.z) / length and the lock off the opposite
// sign, the same sense in which recalculate takes a typed slope. F lying 2 lower over a length of
// 100 gives the ratio 0.02 with the lock on, -0.02 with it off.
void CValueController2::showSlope(int f) {
  std::string text;
  const auto& F = pos[static_cast<std::size_t>(f)];
  const auto& R = pos[static_cast<std::size_t>(1 - f)];
  slopeText(text, F, R, lockOn() ? 0 : 1, 0);
  setEditText(vd::kSlope12, text);
}

void CValueController2::refresh(int f) {
  showSlope(f);
  setEditValue(vd::kDeltaH12,
               deltaHeightOf(pos[static_cast<std::size_t>(f)], pos[static_cast<std::size_t>(1 - f)]));
}

double CValueController2::readInto(int id, int point) {
  AcGePoint3d& p = pos[static_cast<std::size_t>(point)];
  // Kept before the read overwrites it, so the caller can move the other point by the difference.
  // An id that is neither X nor Y of this point counts as its Z, so pass only this point's edits.
  const double before = id == vd::kPointX[point] ? p.x : (id == vd::kPointY[point] ? p.y : p.z);
  readCoordinate(id, p);
  return before;
}

void CValueController2::pickInto(int point, int mode) {
  AcGePoint3d& p = pos[static_cast<std::size_t>(point)];
  selectEditPoint(p, mode, point + 1);
  setEditValue(vd::kPointX[point], p.x);
  setEditValue(vd::kPointY[point], p.y);
  // Mode 0 does not touch the height, so its edit is written only after mode 2.
  if (mode == 2) setEditValue(vd::kPointZ[point], p.z);
}

bool CValueController2::recalculate(int id) {
  // Arrow clicks below change appliedState before they return; the copy keeps this step in the
  // code it began with.
  const std::uint32_t code = appliedState;
  if (!isAccepted(code)) return false;
  AcGePoint3d& p1 = pos[0];
  AcGePoint3d& p2 = pos[1];
  switch (code) {
    case k665:
      // The heights move together.
      if (id == vd::kZ1) {
        // Keeps the height difference: Z1 going from 10 to 12 takes Z2 from 7 to 9. The shift uses
        // the height as the limit check left it.
        const double before = readInto(id, 0);
        p2.z += p1.z - before;
        setEditValue(vd::kZ2, p2.z);
      } else if (id == vd::kZ2) {
        const double before = readInto(id, 1);
        p1.z += p2.z - before;
        setEditValue(vd::kZ1, p1.z);
      } else if (id == vd::kArrow12) {
        clickButton(vd::kFixZ1);
      }
      break;
    case k614: {
      // The points move together in plan.
      const int moved = (id == vd::kX1 || id == vd::kY1 || id == vd::kPick1) ? 0 : 1;
      if (id != vd::kX1 && id != vd::kY1 && id != vd::kX2 && id != vd::kY2 && id != vd::kPick1 &&
          id != vd::kPick2)
        break;
      AcGePoint3d& m = pos[static_cast<std::size_t>(moved)];
      AcGePoint3d& o = pos[static_cast<std::size_t>(1 - moved)];
      // Copied first, because m refers into pos and is about to change. X going from 100 to 103
      // moves the other point's X by 3; a cancelled pick gives a shift of 0.
      const double x = m.x, y = m.y;
      if (id == vd::kPick1 || id == vd::kPick2) {
        previousX = x;
        previousY = y;
        pickInto(moved, 0);
      } else {
        readInto(id, moved);
      }
      o.x += m.x - x;
      o.y += m.y - y;
      setEditValue(vd::kPointX[1 - moved], o.x);
      setEditValue(vd::kPointY[1 - moved], o.y);
      break;
    }
    case k677:
    case k678:
    case k602:
    case k618: {
      // f is the point with open values: its plan position is open in these four codes, its height
      // only in k677 and k602.
      const int f = (code == k677 || code == k678) ? 0 : 1;
      const bool withHeight = code == k677 || code == k602;
      if (id == vd::kPointX[f] || id == vd::kPointY[f] || (withHeight && id == vd::kPointZ[f])) {
        readInto(id, f);
        refresh(f);
      } else if (id == vd::kPick1 + f) {
        pickInto(f, withHeight ? 2 : 0);
        refresh(f);
      } else if (id == vd::kArrow12) {
        if (code == k677) {
          // This point's fields are closed before the other's are opened, so each click asks for
          // an accepted code. Opening Z2 first would ask for three open fields, which isAccepted
          // refuses.
          for (int b : {vd::kFixZ1, vd::kFixXY1, vd::kFixZ2, vd::kFixXY2}) clickButton(b);
        } else if (code == k678) {
          for (int b : {vd::kFixXY1, vd::kFixXY2}) clickButton(b);
        } else if (code == k602) {
          for (int b : {vd::kFixZ2, vd::kFixXY2, vd::kFixZ1, vd::kFixXY1}) clickButton(b);
        } else {
          for (int b : {vd::kFixXY2, vd::kFixXY1}) clickButton(b);
        }
      }
      break;
    }
    case k682:
      if (id == vd::kArrow12) clickButton(vd::kFixZ2);
      break;
    case k1434:
    case k2458:
    case k1449:
    case k2473: {
      // The open height follows the slope or height difference from the
      // other point; the lock on lets a typed slope fall towards the open side.
      const int f = (code == k1434 || code == k2458) ? 1 : 0;
      const int r = 1 - f;
      AcGePoint3d& F = pos[static_cast<std::size_t>(f)];
      const AcGePoint3d& R = pos[static_cast<std::size_t>(r)];
      const int zEdit = f == 0 ? vd::kZ1 : vd::kZ2;
      const int fixF = f == 0 ? vd::kFixZ1 : vd::kFixZ2;
      if (id == zEdit) {
        readInto(id, f);
        refresh(f);
      } else if (id == vd::kSlope12) {
        double s = 0.0;
        readSlope(id, s);
        slopeRatio[0] = s;
        // The lock on passes falls as true. From R at 10 over a length of 50, the ratio 0.02 puts
        // F at 9 with the lock on and at 11 with it off.
        heightAlong(R, &F, s, code == k1434 || code == k1449, 0);
        setEditValue(zEdit, F.z);
        setEditValue(vd::kDeltaH12, deltaHeightOf(F, R));
      } else if (id == vd::kDeltaH12) {
        float d = 0.0f;
        readEditFloat(id, d);
        deltaHeight[0] = d;
        readCoordinate(zEdit, F);
        // Same sign as deltaHeightOf(F, R): with R at 10, a typed -1.5 gives 8.5. The slope is
        // shown last because it depends on the new height.
        F.z = R.z + static_cast<double>(d);
        setEditValue(zEdit, F.z);
        showSlope(f);
      } else if (id == vd::kLockIR1) {
        // No height moves; only the sign of the shown slope follows the lock, which lockOn reads
        // from appliedState.
        showSlope(f);
      } else if (id == fixF) {
        refresh(f);
      } else if (id == vd::kArrow12) {
        // The open height is closed first and the other opened second; in between no value is
        // open, which is an accepted code too.
        clickButton(fixF);
        clickButton(f == 1 ? vd::kFixZ1 : vd::kFixZ2);
      }
      break;
    }
    default:
      break;
  }
  // The preview shows the points of the code the step started in.
  if (code == k665 || code == k614) {
    // In these two codes a change of one point carries the other along, so both are passed on. The
    // other codes move a single point, and k682 none.
    previewPoint(1);
    previewPoint(0);
  } else if (code == k677 || code == k678 || code == k1449 || code == k2473) {
    previewPoint(0);
  } else if (code != k682) {
    previewPoint(1);
  }
  repaintPreview();
  return false;
}
