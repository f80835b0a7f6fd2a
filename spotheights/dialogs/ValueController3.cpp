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
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using namespace three;

namespace {

// Controls of point i (0..2) and pair k (0: P1-P2, 1: P2-P3).
constexpr int kEditX[3] = {vd::kX1, vd::kX2, vd::kX3};
constexpr int kEditY[3] = {vd::kY1, vd::kY2, vd::kY3};
constexpr int kEditZ[3] = {vd::kZ1, vd::kZ2, vd::kZ3};
constexpr int kFixZ[3] = {vd::kFixZ1, vd::kFixZ2, vd::kFixZ3};
constexpr int kFixXY[3] = {vd::kFixXY1, vd::kFixXY2, vd::kFixXY3};
constexpr int kPick[3] = {vd::kPick1, vd::kPick2, vd::kPick3};
constexpr int kName[3] = {vd::kName1, vd::kName2, vd::kName3};
constexpr int kSlopeEdit[2] = {vd::kSlope12, vd::kSlope23};
constexpr int kDeltaEdit[2] = {vd::kDeltaH12, vd::kDeltaH23};

constexpr int kMsgFixed = 27;  // "This coordinate is globally fixed ..."
// The collinear codes: the outer points move (P2's height open), P2 moves
// (the outer heights open), and P2 free between two grades falling from or
// rising to it (0x19A95A, the fourth, is what remains).
constexpr unsigned kOnLine = 0x126296, kMiddleOnLine = 0x129269, kGradesFalling = 0x15A55A;

// The point whose coordinate edit this is, or -1.
int pointOfEdit(const int (&edits)[3], int id) {
  for (int i = 0; i < 3; ++i)
    if (edits[i] == id) return i;
  return -1;
}
int pairOfEdit(const int (&edits)[2], int id) {
  for (int k = 0; k < 2; ++k)
    if (edits[k] == id) return k;
  return -1;
}

bool isCollinearInPlan(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const AcGeVector3d d1(b.x - a.x, b.y - a.y, 0.0), d2(c.x - b.x, c.y - b.y, 0.0);
  // A leg without plan length lies on any line through the other.
  if (d1.isZeroLength() || d2.isZeroLength()) return true;
  return d1.isParallelTo(d2);
}

std::vector<int> withPoint(std::vector<int> points, int point) {
  points.push_back(point);
  return points;
}

}  // namespace

CValueController3::CValueController3(CEditDlg* owner) : CValueController(owner) {
  msgFile.setFileName(g_settings.msgFilePath().c_str());
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    if (!p) continue;
    pos[static_cast<std::size_t>(i)] = p->position();
    preview->setPointRecord(i, p);
  }
}

// ---- state

void CValueController3::initState() {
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
  state = withField(state, kCollinear, isCollinearInPlan(pos[0], pos[1], pos[2]) ? kOpen : kClosed);
}

bool CValueController3::onFixButton(int id) {
  const std::optional<Field> f = fieldOfButton(id);
  if (!f) return false;
  const unsigned now = field(state, *f);
  if (now == kOpen) return setState(kClosed << *f, fieldMask(*f));
  if (now == kClosed) return setState(kOpen << *f, fieldMask(*f));
  return false;
}

bool CValueController3::setState(std::uint32_t bits, std::uint32_t mask) {
  state = (state & ~mask) | bits;
  // A coupling code changes state again inside applyState; the candidates
  // stay those of the requested code.
  for (const unsigned candidate : candidates(state))
    if (applyState(candidate)) return true;
  std::string text;
  showErrorBox(errText(text, kErrIllegalState));
  state = (state & ~mask) | (bits ^ mask);
  return false;
}

bool CValueController3::applyState(std::uint32_t code) {
  if (!isAccepted(code)) return false;
  if (isCoupling(code)) {
    // P2 open on a line with both slopes open: the two locks switch
    // together, so the other one is clicked as well.
    clickButton(couplingClick(code, lockIR1, lockIR2));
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
  if (field(code, kIR1) != kNone) setLockButton(vd::kLockIR1, field(code, kIR1) == kOn);
  if (field(code, kIR2) != kNone) setLockButton(vd::kLockIR2, field(code, kIR2) == kOn);
  for (int i = 0; i < 3; ++i) enableControl(kPick[i], xy[i]);
  if (const auto arrows = arrowPictures(code)) {
    setTriStateButton(vd::kArrow12, arrows->z1z2);
    setTriStateButton(vd::kArrow23, arrows->z2z3);
  }
  appliedState = code;
  return true;
}

bool CValueController3::confirmFixChanges(bool z1, bool xy1, bool z2, bool xy2, bool z3, bool xy3) {
  const bool wanted[6] = {xy1, z1, xy2, z2, xy3, z3};
  for (int v = 0; v < 6; ++v) {
    bool& working =
        v % 2 == 0 ? xyVariable[static_cast<std::size_t>(v / 2)] : zVariable[static_cast<std::size_t>(v / 2)];
    if (wanted[v] == working) continue;
    if (!askStatusQuestion(kMsgFixed)) return false;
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
    std::string text;
    // Points on one plan position have no slope: the field stays empty.
    if (calc.slopeOf(a, b, s, preview->connectionId(k))) formatSlope(s, text, g_settings.linearPrecision);
    setEditText(kSlopeEdit[k], text);
    setEditValue(kDeltaEdit[k], deltaHeightOf(a, b));
  }
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    const std::string name = p->annotationText(1, false);
    if (CTxtEdit* edit = dialog->nameEdit(kName[i])) edit->setText(name);
    preview->setPointName(i, name);
  }
  for (int i = 0; i < 3; ++i)
    if (CCtlBitmapButton* b = dialog->button(kPick[i])) {
      b->setBitmap(vd::kBmpPick, true);
      b->Invalidate();
    }
  if (CCtlBitmapButton* b = dialog->button(vd::kMiddleHeight)) {
    b->setBitmap(vd::kBmpMiddleOnLine, true);
    b->Invalidate();
  }
  for (int i = 0; i < 3; ++i) {
    const CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    xyVariable[static_cast<std::size_t>(i)] = p->isXYVariable();
    zVariable[static_cast<std::size_t>(i)] = p->isZVariable();
  }
  for (const unsigned candidate : fillCandidates(state))
    if (applyState(candidate)) return true;
  alert("Illegal_state ", "Illegal state.");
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
    if (!edit || !isWritable(id)) continue;
    double v = edit->value();
    COutLimits limits(dialog);
    if (limits.checkHeightInLimits(v)) continue;
    // The user took a limit: the edit commits it when it loses the focus.
    skipHeightCheck = true;
    setEditValue(id, v);
    edit->SendMessage(EM_SETMODIFY, 1);
    if (CWnd* next = dialog->GetDlgItem(id == vd::kZ1 ? vd::kZ2 : vd::kZ1)) next->SetFocus();
    break;
  }
  return true;
}

bool CValueController3::apply() {
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = dialog->m_points[static_cast<std::size_t>(i)];
    applyStatus(i, p);
    applyName(kName[i], p);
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
  p2.z = p1.z + (p3.z - p1.z) * l1 / (l1 + l2);
  return true;
}

void CValueController3::pickPointWithJig(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                                         int target, int mode) {
  stepAside(dialog);
  AcGePoint3d out;
  const int result = jig.acquire(p1, p2, p3, target, mode, out);
  if (result == RTNORM && target >= 1 && target <= 3)
    pos[static_cast<std::size_t>(target - 1)] = out;
  else
    alert("SelectError ", "SelectError");
  bringBack(dialog);
}

void CValueController3::alert(const char* key, const char* def) {
  alertText = msgFile.readText(msgSection.c_str(), key, def);
  acedAlert(alertText.c_str());
}

// ---- recalculation

bool CValueController3::recalculate(int id) {
  // Nested button presses may change the applied code; the refresh keeps
  // the points of the code this step started in.
  const unsigned code = appliedState;
  bool refresh = true;
  if (isAccepted(code) && field(code, kCollinear) == kOpen)
    refresh = recalculateCollinear(id);
  else if (isAccepted(code))
    recalculateGeneral(id);
  if (!refresh) return false;
  for (int i = 0; i < 3; ++i)
    if (isAccepted(code) && pointHasOpenValue(code, i)) previewPoint(i);
  repaintPreview();
  return false;
}

void CValueController3::showSlope(int pair) {
  const unsigned code = appliedState;
  std::string text;
  slopeText(text, pos[static_cast<std::size_t>(referenceEnd(code, pair))],
            pos[static_cast<std::size_t>(movingEnd(code, pair))], falls(code, pair) ? 1 : 0, pair);
  setEditText(kSlopeEdit[pair], text);
}

void CValueController3::showDeltaH(int pair) {
  const unsigned code = appliedState;
  setEditValue(kDeltaEdit[pair], deltaHeightOf(pos[static_cast<std::size_t>(movingEnd(code, pair))],
                                               pos[static_cast<std::size_t>(referenceEnd(code, pair))]));
}

void CValueController3::showPair(int pair) {
  showSlope(pair);
  showDeltaH(pair);
}

void CValueController3::showPoint(int point) {
  const AcGePoint3d& p = pos[static_cast<std::size_t>(point)];
  setEditValue(kEditX[point], p.x);
  setEditValue(kEditY[point], p.y);
  setEditValue(kEditZ[point], p.z);
}

void CValueController3::carryHeight(int point, double dz) {
  for (const int j : followers(appliedState, point, true)) {
    pos[static_cast<std::size_t>(j)].z += dz;
    setEditValue(kEditZ[j], pos[static_cast<std::size_t>(j)].z);
  }
}

void CValueController3::carryPlan(int point, double dx, double dy) {
  for (const int j : followers(appliedState, point, false)) {
    AcGePoint3d& p = pos[static_cast<std::size_t>(j)];
    p.x += dx;
    p.y += dy;
    setEditValue(kEditX[j], p.x);
    setEditValue(kEditY[j], p.y);
  }
}

void CValueController3::showPairsTouching(const std::vector<int>& moved) {
  for (int k = 0; k < 2; ++k) {
    if (!pairShown(appliedState, k)) continue;
    const bool touched = std::find(moved.begin(), moved.end(), k) != moved.end() ||
                         std::find(moved.begin(), moved.end(), k + 1) != moved.end();
    if (touched) showPair(k);
  }
}

void CValueController3::recalculateGeneral(int id) {
  const unsigned code = appliedState;
  // An edit of an open coordinate: the followers move by the same amount,
  // the shown pairs of every moved point are shown again.
  for (int i = 0; i < 3; ++i) {
    AcGePoint3d& p = pos[static_cast<std::size_t>(i)];
    const AcGePoint3d before = p;
    if ((id == kEditX[i] || id == kEditY[i]) && isOpen(code, xyField(i))) {
      readCoordinate(id, p);
      carryPlan(i, p.x - before.x, p.y - before.y);
      showPairsTouching(withPoint(followers(code, i, false), i));
      return;
    }
    if (id == kEditZ[i] && isOpen(code, zField(i))) {
      readCoordinate(id, p);
      carryHeight(i, p.z - before.z);
      showPairsTouching(withPoint(followers(code, i, true), i));
      return;
    }
    if (id == kPick[i]) {
      const std::optional<int> mode = pickMode(code, i);
      if (!mode) break;
      selectEditPoint(p, *mode, i + 1);
      // Shown again also after a cancelled pick, which left the point.
      if (*mode != 1) {
        setEditValue(kEditX[i], p.x);
        setEditValue(kEditY[i], p.y);
      }
      if (*mode != 0) setEditValue(kEditZ[i], p.z);
      std::vector<int> moved{i};
      if (isOpen(code, xyField(i))) {
        carryPlan(i, p.x - before.x, p.y - before.y);
        for (int j : followers(code, i, false)) moved.push_back(j);
      }
      if (isOpen(code, zField(i))) {
        carryHeight(i, p.z - before.z);
        for (int j : followers(code, i, true)) moved.push_back(j);
      }
      showPairsTouching(moved);
      return;
    }
  }
  // A typed slope or height difference moves the pair's moving end.
  const int slopePair = pairOfEdit(kSlopeEdit, id), deltaPair = pairOfEdit(kDeltaEdit, id);
  const int pair = slopePair >= 0 ? slopePair : deltaPair;
  if (pair >= 0 && isOpen(code, pair == 0 ? kSlope12 : kSlope23) && pairShown(code, pair)) {
    const int m = movingEnd(code, pair), r = referenceEnd(code, pair);
    AcGePoint3d& moving = pos[static_cast<std::size_t>(m)];
    const double before = moving.z;
    if (slopePair >= 0) {
      readSlope(id, enteredSlope);
      heightAlong(pos[static_cast<std::size_t>(r)], &moving, enteredSlope, falls(code, pair), pair);
      setEditValue(kEditZ[m], moving.z);
      showDeltaH(pair);
    } else {
      readEditFloat(id, enteredHeightDiff);
      moving.z = pos[static_cast<std::size_t>(r)].z + static_cast<double>(enteredHeightDiff);
      setEditValue(kEditZ[m], moving.z);
      showSlope(pair);
    }
    carryHeight(m, moving.z - before);
    const int other = 1 - pair;
    const std::vector<int> moved = withPoint(followers(code, m, true), m);
    if (pairShown(code, other) &&
        std::any_of(moved.begin(), moved.end(), [&](int j) { return j == other || j == other + 1; }))
      showPair(other);
    return;
  }
  // The arrow buttons hand the open values on by pressing fix buttons.
  if (id == vd::kArrow12 || id == vd::kArrow23) {
    const std::vector<int> presses = arrowPresses(code, id);
    for (const int button : presses) clickButton(button);
    if (!presses.empty()) return;
  }
  if (id == vd::kMiddleHeight && isOpen(code, kSlope12) && isOpen(code, kSlope23)) {
    interpolateMiddleHeight(pos[0], pos[1], pos[2]);
    setEditValue(vd::kZ2, pos[1].z);
    showPair(0);
    showPair(1);
    return;
  }
  for (const int k : pairsShownByOtherControls(code)) showPair(k);
}

// ---- the codes on a common line

bool CValueController3::recalculateCollinear(int id) {
  const unsigned code = appliedState;
  if (code == kOnLine) {
    const int edited = std::max(pointOfEdit(kEditX, id), pointOfEdit(kEditY, id));
    if (edited == 0 || edited == 2) return moveOuterAlongLine(id, edited);
    if (id == vd::kZ2) {
      readCoordinate(id, pos[1]);
      carryFromMiddleHeight();
    } else if (id == vd::kPick1 || id == vd::kPick3) {
      const int k = id == vd::kPick1 ? 0 : 2;
      pickPointWithJig(pos[0], pos[1], pos[2], k + 1, CPointAcquireJig::kAlongLine);
      setEditValue(kEditX[k], pos[static_cast<std::size_t>(k)].x);
      setEditValue(kEditY[k], pos[static_cast<std::size_t>(k)].y);
      carryFromOuter(k);
    } else if (id == vd::kPick2) {
      pickPointWithJig(pos[0], pos[1], pos[2], 2, CPointAcquireJig::kHeight);
      setEditValue(vd::kZ2, pos[1].z);
      carryFromMiddleHeight();
    }
    return true;
  }
  if (id == vd::kX2 || id == vd::kY2) return moveMiddleAlongSegment(id);
  if (code == kMiddleOnLine) {
    if (id == vd::kPick2) {
      pickPointWithJig(pos[0], pos[1], pos[2], 2, CPointAcquireJig::kAlongLine);
      setEditValue(vd::kX2, pos[1].x);
      setEditValue(vd::kY2, pos[1].y);
      carryFromMiddlePlan();
    } else if (id == vd::kZ1 || id == vd::kZ3) {
      const int k = id == vd::kZ1 ? 0 : 2;
      readCoordinate(id, pos[static_cast<std::size_t>(k)]);
      carryFromOuterHeight(k);
    } else if (id == vd::kPick1 || id == vd::kPick3) {
      const int k = id == vd::kPick1 ? 0 : 2;
      pickPointWithJig(pos[0], pos[1], pos[2], k + 1, CPointAcquireJig::kHeight);
      setEditValue(kEditZ[k], pos[static_cast<std::size_t>(k)].z);
      carryFromOuterHeight(k);
    }
    return true;
  }
  // Both slopes open, P2 free: heights against P1 and P3.
  if (id == vd::kZ2) {
    readCoordinate(id, pos[1]);
    showPair(0);
    showPair(1);
  } else if (id == vd::kDeltaH12 || id == vd::kDeltaH23) {
    const int pair = id == vd::kDeltaH12 ? 0 : 1;
    readEditFloat(id, enteredHeightDiff);
    pos[1].z = pos[pair == 0 ? 0 : 2].z + static_cast<double>(enteredHeightDiff);
    setEditValue(vd::kZ2, pos[1].z);
    showSlope(0);
    showSlope(1);
    showDeltaH(1 - pair);
  } else if (id == vd::kPick2) {
    // Picked in the vertical plane in both directions of the locks.
    pickPointWithJig(pos[0], pos[1], pos[2], 2, CPointAcquireJig::kInPlane);
    showPoint(1);
    showPair(0);
    showPair(1);
  } else if (id == vd::kSlope12 || id == vd::kSlope23) {
    intersectGrades(id);
  }
  return true;
}

bool CValueController3::moveOuterAlongLine(int id, int k) {
  const bool isX = id == kEditX[k];
  AcGePoint3d& p = pos[static_cast<std::size_t>(k)];
  const AcGePoint3d before = p;
  enteredSlope = isX ? before.x : before.y;
  readCoordinate(id, p);
  const std::optional<double> cut = isX ? rayYAtX(pos[1], before, p.x) : rayXAtY(pos[1], before, p.y);
  if (!cut) {
    if (k == 0)
      isX ? alert("Please_X1_X2 ", "Please enter X1 less than X2")
          : alert("Please_Y1_Y2  ", "Please enter Y1 less than Y2");
    else
      isX ? alert("Please_X3_X2  ", "Please enter X3 more than X2")
          : alert("Please_Y3_Y2 ", "Please enter Y3 more than Y2");
    (isX ? p.x : p.y) = enteredSlope;
    setEditValue(id, enteredSlope);
    return false;
  }
  if (isX) {
    p.y = *cut;
    setEditValue(kEditY[k], p.y);
  } else {
    p.x = *cut;
    setEditValue(kEditX[k], p.x);
  }
  carryFromOuter(k);
  return true;
}

bool CValueController3::moveMiddleAlongSegment(int id) {
  const bool isX = id == vd::kX2;
  AcGePoint3d& p = pos[1];
  enteredSlope = isX ? p.x : p.y;
  readCoordinate(id, p);
  const std::optional<double> cut = isX ? segmentYAtX(pos[0], pos[2], p.x) : segmentXAtY(pos[0], pos[2], p.y);
  if (!cut) {
    isX ? alert("Please_X2_X1_X3 ", "Please enter X2 between X1 and X3")
        : alert("Please_Y2_Y1_Y3 ", "Please enter Y2 between Y1 and Y3");
    (isX ? p.x : p.y) = enteredSlope;
    setEditValue(id, enteredSlope);
    return false;
  }
  (isX ? p.y : p.x) = *cut;
  setEditValue(isX ? vd::kY2 : vd::kX2, *cut);
  if (appliedState == kMiddleOnLine) {
    carryFromMiddlePlan();
  } else {
    showSlope(0);
    showSlope(1);
  }
  return true;
}

void CValueController3::carryFromOuter(int point) {
  double s12 = 0.0, s23 = 0.0;
  readSlope(vd::kSlope12, s12);
  readSlope(vd::kSlope23, s23);
  if (point == 0) {
    heightAlongDir(pos[0], &pos[1], s12, 0);
    setEditValue(vd::kZ2, pos[1].z);
    setEditValue(vd::kDeltaH12, pos[1].z - pos[0].z);
    fitYToSlope(pos[1], pos[2], s23);
    setEditValue(vd::kX3, pos[2].x);
    setEditValue(vd::kY3, pos[2].y);
    setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
    return;
  }
  heightAlongDir(pos[2], &pos[1], s23, 1);
  setEditValue(vd::kZ2, pos[1].z);
  setEditValue(vd::kDeltaH23, pos[1].z - pos[2].z);
  fitYToSlope(pos[1], pos[0], s12);
  setEditValue(vd::kX1, pos[0].x);
  setEditValue(vd::kY1, pos[0].y);
  setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
}

void CValueController3::carryFromMiddleHeight() {
  double s12 = 0.0, s23 = 0.0;
  readSlope(vd::kSlope12, s12);
  readSlope(vd::kSlope23, s23);
  setEditValue(vd::kDeltaH12, pos[1].z - pos[0].z);
  fitYToSlope(pos[1], pos[0], s12);
  setEditValue(vd::kX1, pos[0].x);
  setEditValue(vd::kY1, pos[0].y);
  setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
  fitYToSlope(pos[1], pos[2], s23);
  setEditValue(vd::kX3, pos[2].x);
  setEditValue(vd::kY3, pos[2].y);
}

void CValueController3::carryFromMiddlePlan() {
  double s12 = 0.0, s23 = 0.0;
  readSlope(vd::kSlope12, s12);
  readSlope(vd::kSlope23, s23);
  heightAlongDir(pos[1], &pos[0], s12, 0);
  setEditValue(vd::kZ1, pos[0].z);
  setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
  heightAlongDir(pos[1], &pos[2], s23, 1);
  setEditValue(vd::kZ3, pos[2].z);
  setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
}

void CValueController3::carryFromOuterHeight(int point) {
  double s12 = 0.0, s23 = 0.0;
  readSlope(vd::kSlope12, s12);
  readSlope(vd::kSlope23, s23);
  if (point == 0) {
    setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
    fitYToSlope(pos[0], pos[1], s12);
    setEditValue(vd::kX2, pos[1].x);
    setEditValue(vd::kY2, pos[1].y);
    heightAlongDir(pos[1], &pos[2], s23, 1);
    setEditValue(vd::kZ3, pos[2].z);
    setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
    return;
  }
  setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
  fitYToSlope(pos[2], pos[1], s23);
  setEditValue(vd::kX2, pos[1].x);
  setEditValue(vd::kY2, pos[1].y);
  heightAlongDir(pos[1], &pos[0], s12, 0);
  setEditValue(vd::kZ1, pos[0].z);
  setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
}

void CValueController3::intersectGrades(int id) {
  const int other = id == vd::kSlope12 ? vd::kSlope23 : vd::kSlope12;
  readSlope(id, enteredSlope);
  readSlope(other, secondSlope);
  // Grades of opposite sign cannot meet between the outer points.
  if ((enteredSlope > 0 && secondSlope < 0) || (enteredSlope < 0 && secondSlope > 0)) {
    negateEdit(other);
    readSlope(other, secondSlope);
  }
  const bool down = appliedState == kGradesFalling;
  const AcGePoint3d& first = id == vd::kSlope12 ? pos[0] : pos[2];
  const AcGePoint3d& second = id == vd::kSlope12 ? pos[2] : pos[0];
  AcGePoint3d meet;
  if (intersectSlopeRays(first, second, meet, enteredSlope, secondSlope, down)) {
    pos[1] = meet;
    setEditValue(vd::kX2, pos[1].x);
  }
  setEditValue(vd::kY2, pos[1].y);
  setEditValue(vd::kZ2, pos[1].z);
  setEditValue(vd::kDeltaH12, pos[1].z - pos[0].z);
  setEditValue(vd::kDeltaH23, pos[1].z - pos[2].z);
}
