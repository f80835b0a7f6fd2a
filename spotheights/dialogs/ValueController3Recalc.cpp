// The recalculation of the three-point controller (CValueController3): a
// typed or picked value moves the open values that depend on it, in general
// and for points on a common line in plan.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/EditGeometry.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/dialogs/ThreePointCodes.h"
#include "spotheights/dialogs/ValueController3.h"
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

// The point whose coordinate edit this is, or -1.
int pointOfEdit(const int (&edits)[3], int id) {
  for (int i = 0; i < 3; ++i)
    if (edits[i] == id) return i;
  return -1;
}
// The -1 for a foreign id matters to recalculateGeneral, which tells a typed slope from a typed
// height difference by which of two lookups succeeds.
int pairOfEdit(const int (&edits)[2], int id) {
  for (int k = 0; k < 2; ++k)
    if (edits[k] == id) return k;
  return -1;
}

std::vector<int> withPoint(std::vector<int> points, int point) {
  points.push_back(point);
  return points;
}

}  // namespace

// ---- recalculation

bool CValueController3::recalculate(int id) {
  // Nested button presses may change the applied code; the refresh keeps
  // the points of the code this step started in.
  const unsigned code = appliedState;
  // Only a refused X or Y edit on a common line clears this. The old value is then already back in
  // pos and in its field, so the preview is still right and needs no repaint.
  bool refresh = true;
  if (isAccepted(code) && field(code, kCollinear) == kOpen)
    refresh = recalculateCollinear(id);
  else if (isAccepted(code))
    recalculateGeneral(id);
  if (!refresh) return false;
  // Points with an open value in the starting code are the ones that can have moved; the others
  // are not sent to the preview again.
  for (int i = 0; i < 3; ++i)
    if (isAccepted(code) && pointHasOpenValue(code, i)) previewPoint(i);
  repaintPreview();
  return false;
}

void CValueController3::showSlope(int pair) {
  const unsigned code = appliedState;
  std::string text;
  // The slope runs from the reference end to the moving end, and the applied code decides which
  // end is which and whether the grade falls. The same two points can therefore show differently
  // under another code.
  slopeText(text, pos[static_cast<std::size_t>(referenceEnd(code, pair))],
            pos[static_cast<std::size_t>(movingEnd(code, pair))], falls(code, pair) ? 1 : 0, pair);
  setEditText(kSlopeEdit[pair], text);
}

void CValueController3::showDeltaH(int pair) {
  const unsigned code = appliedState;
  // The moving end comes first here, the reverse of showSlope. It is the counterpart of the typed
  // case, where the difference is added to the height of the reference end.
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
  // Followers move by the same amount and not to the same height, so their difference to the point
  // stays: with dz 0.5 a follower at 101.2 goes to 101.7. The caller has already moved the point
  // itself.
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
    // Pair k joins points k and k + 1. A moved P2 (index 1) therefore touches both pairs, a moved
    // P3 (index 2) only the second.
    const bool touched = std::find(moved.begin(), moved.end(), k) != moved.end() ||
                         std::find(moved.begin(), moved.end(), k + 1) != moved.end();
    if (touched) showPair(k);
  }
}

// Finds the one control that id stands for and moves what depends on it; each handled case
// returns. An id that finds its value closed, or no case at all, runs through to the last line,
// where only pairs are shown again.
void CValueController3::recalculateGeneral(int id) {
  const unsigned code = appliedState;
  // An edit of an open coordinate: the followers move by the same amount,
  // the shown pairs of every moved point are shown again.
  for (int i = 0; i < 3; ++i) {
    AcGePoint3d& p = pos[static_cast<std::size_t>(i)];
    // A copy, because p refers into pos and is overwritten by the reading; the followers need the
    // difference between the two.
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
    if (id == kPickButton[i]) {
      const std::optional<int> mode = pickMode(code, i);
      // Without a pick mode for this point nothing is picked, and the break leads on to the pairs
      // shown at the end.
      if (!mode) break;
      selectEditPoint(p, *mode, i + 1);
      // Shown again also after a cancelled pick, which left the point.
      if (*mode != 1) {
        setEditValue(kEditX[i], p.x);
        setEditValue(kEditY[i], p.y);
      }
      // Mode 0 leaves the height field alone just as mode 1 leaves X and Y; the remaining modes
      // write all three.
      if (*mode != 0) setEditValue(kEditZ[i], p.z);
      // A point that follows both in plan and in height is listed twice. That does no harm, since
      // the list is only searched.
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
    // Kept so that the followers can be moved by the change: with the reference at 100 and a typed
    // difference of -1.5, a moving end at 99 goes to 98.5 and its followers drop by 0.5.
    const double before = moving.z;
    if (slopePair >= 0) {
      readSlope(id, enteredSlope);
      heightAlong(pos[static_cast<std::size_t>(r)], &moving, enteredSlope, falls(code, pair), pair);
      setEditValue(kEditZ[m], moving.z);
      // Only the partner field is written; the one being typed in keeps the user's text. In the
      // other branch the slope is the partner.
      showDeltaH(pair);
    } else {
      readEditFloat(id, enteredHeightDiff);
      moving.z = pos[static_cast<std::size_t>(r)].z + static_cast<double>(enteredHeightDiff);
      setEditValue(kEditZ[m], moving.z);
      showSlope(pair);
    }
    carryHeight(m, moving.z - before);
    const int other = 1 - pair;
    // showPairsTouching is not used here because it would also rewrite the typed field. The other
    // pair is shown when one of its ends moved: if P2 moves for the first leg, the second changes
    // too, but if only P1 moves it does not.
    const std::vector<int> moved = withPoint(followers(code, m, true), m);
    if (pairShown(code, other) &&
        std::any_of(moved.begin(), moved.end(), [&](int j) { return j == other || j == other + 1; }))
      showPair(other);
    return;
  }
  // The arrow buttons hand the open values on by pressing fix buttons.
  if (id == vd::kArrow12 || id == vd::kArrow23) {
    // All presses are worked out from the starting code before the first click, since each click
    // can change the applied code.
    const std::vector<int> presses = arrowPresses(code, id);
    for (const int button : presses) clickButton(button);
    if (!presses.empty()) return;
  }
  if (id == vd::kMiddleHeight && isOpen(code, kSlope12) && isOpen(code, kSlope23)) {
    // When the heights cannot be interpolated P2 keeps its own, and the fields below just show the
    // same values again.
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
  // Handles the codes in three groups: outer points moving, P2 moving with the outer heights, and
  // P2 free between two grades. The order of the tests matters, as each group returns before the
  // next one is looked at.
  const unsigned code = appliedState;
  if (code == kOnLine) {
    // An id matches at most one of the two lists and the other gives -1, so the larger result is
    // the point: Y3 gives max(-1, 2) = 2. The value 1 means P2, which has no plan edit under this
    // code.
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
      // Also runs after a cancelled or refused pick; pos is then unchanged and the dependent
      // values are worked out from the same place.
      carryFromOuter(k);
    } else if (id == vd::kPick2) {
      pickPointWithJig(pos[0], pos[1], pos[2], 2, CPointAcquireJig::kHeight);
      setEditValue(vd::kZ2, pos[1].z);
      carryFromMiddleHeight();
    }
    return true;
  }
  // The outer-point code has returned above, so this serves the codes in which P2 itself may slide
  // between P1 and P3.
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
    // P2 is the moving end of both legs, each measured from its outer point. With z3 at 50, a
    // typed 2 on the second leg puts P2 at 52, which changes both slopes and the height difference
    // of the first leg.
    pos[1].z = pos[pair == 0 ? 0 : 2].z + static_cast<double>(enteredHeightDiff);
    setEditValue(vd::kZ2, pos[1].z);
    showSlope(0);
    showSlope(1);
    showDeltaH(1 - pair);
  } else if (id == vd::kPick2) {
    // Picked in the vertical plane in both directions of the locks.
    pickPointWithJig(pos[0], pos[1], pos[2], 2, CPointAcquireJig::kInPlane);
    // A pick in the vertical plane can change all three coordinates, so the whole point is shown.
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
  // The member only holds the old coordinate here, to put it back if the new one is refused.
  enteredSlope = isX ? before.x : before.y;
  readCoordinate(id, p);
  // The point stays on the ray from P2 through its old place. With P2 at (10,0) and P1 at (0,5), a
  // typed X1 of 4 gives Y1 = 3, while 12 lies behind P2 and gives no value.
  std::optional<double> cut = isX ? rayYAtX(pos[1], before, p.x) : rayXAtY(pos[1], before, p.y);
  // The ray starts at P2: a value that reaches it would merge the two.
  if (cut && onAnotherPoint(isX ? AcGePoint3d(p.x, *cut, 0.0) : AcGePoint3d(*cut, p.y, 0.0), k)) cut.reset();
  if (!cut) {
    if (k == 0)
      isX ? alert("Please_X1_X2 ", "Please enter X1 less than X2")
          : alert("Please_Y1_Y2  ", "Please enter Y1 less than Y2");
    else
      isX ? alert("Please_X3_X2  ", "Please enter X3 more than X2")
          : alert("Please_Y3_Y2 ", "Please enter Y3 more than Y2");
    (isX ? p.x : p.y) = enteredSlope;
    // The field goes back together with pos, so the two agree again; the false answer then spares
    // the preview refresh.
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
  // The new place changes the length of the leg, so the height of P2 and then the far point have
  // to follow.
  carryFromOuter(k);
  return true;
}

bool CValueController3::moveMiddleAlongSegment(int id) {
  const bool isX = id == vd::kX2;
  AcGePoint3d& p = pos[1];
  enteredSlope = isX ? p.x : p.y;
  readCoordinate(id, p);
  // P2 may only stand on the stretch from P1 to P3. With P1 at (0,0) and P3 at (10,5), a typed X2
  // of 4 gives Y2 = 2; 12 is beyond P3 and gives nothing, and 0 is P1 itself, which the next test
  // drops.
  std::optional<double> cut = isX ? segmentYAtX(pos[0], pos[2], p.x) : segmentXAtY(pos[0], pos[2], p.y);
  // The ends of the segment are P1 and P3 themselves: no place between them.
  if (cut && onAnotherPoint(isX ? AcGePoint3d(p.x, *cut, 0.0) : AcGePoint3d(*cut, p.y, 0.0), 1)) cut.reset();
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
    // P2 keeps its height under the free codes, so the height differences stay and only the two
    // slopes change.
    showSlope(0);
    showSlope(1);
  }
  return true;
}

// The slopes in the fields are the fixed values here. P2 first takes its height from the moved
// point along their leg; then the far point slides along the line until the other slope fits the
// new P2. The second step needs the result of the first.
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
  // Differences are taken onward from the moved point, so their sign depends on which end moved.
  // With heights 100, 98 and 101 a move of P1 shows -2 and 3, a move of P3 shows -3 and 2.
  setEditValue(vd::kDeltaH23, pos[1].z - pos[2].z);
  fitYToSlope(pos[1], pos[0], s12);
  setEditValue(vd::kX1, pos[0].x);
  setEditValue(vd::kY1, pos[0].y);
  setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
}

// Both slopes and both outer heights are kept, so the outer points have to slide along the line to
// suit the new height of P2. At one slope, a difference that grows from 2 to 4 needs a leg twice
// as long.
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

// P2 has moved in plan and keeps its height, so both legs have new lengths. Each outer height is
// worked out from P2 with the slope in its field; the legs do not affect each other.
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

// The changed end and the height of P2 are given, so P2 slides until the slope of their leg fits.
// Only from that final place can the height of the opposite end be worked out, which is why the
// fit and its check come first.
void CValueController3::carryFromOuterHeight(int point) {
  double s12 = 0.0, s23 = 0.0;
  readSlope(vd::kSlope12, s12);
  readSlope(vd::kSlope23, s23);
  // The middle point is fitted along the line from the changed end; a fit
  // that would reach or pass the other end leaves it where it was.
  const AcGePoint3d middle = pos[1];
  const auto gap = [](const AcGePoint3d& a, const AcGePoint3d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
  };
  const auto keepBetween = [&] {
    const double tolerance = g_settings.pointTolerance.equalPoint();
    // Plan distances tell whether P2 is still between the ends. With P1 at 0 and P3 at 10, a fit
    // at 4 gives 4 + 6 = 10 and stays; one at 12 gives 12 + 2 = 14 and is undone. A fit exactly on
    // an end passes the sum, so it is tested separately.
    if (gap(pos[0], pos[1]) + gap(pos[1], pos[2]) > gap(pos[0], pos[2]) + tolerance ||
        onAnotherPoint(pos[1], 1))
      pos[1] = AcGePoint3d(middle.x, middle.y, pos[1].z);
  };
  if (point == 0) {
    setEditValue(vd::kDeltaH12, pos[0].z - pos[1].z);
    fitYToSlope(pos[0], pos[1], s12);
    keepBetween();
    setEditValue(vd::kX2, pos[1].x);
    setEditValue(vd::kY2, pos[1].y);
    heightAlongDir(pos[1], &pos[2], s23, 1);
    setEditValue(vd::kZ3, pos[2].z);
    setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
    return;
  }
  setEditValue(vd::kDeltaH23, pos[2].z - pos[1].z);
  fitYToSlope(pos[2], pos[1], s23);
  keepBetween();
  setEditValue(vd::kX2, pos[1].x);
  setEditValue(vd::kY2, pos[1].y);
  // P1 is last, as it hangs on the place of P2 that was settled from P3 just above.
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
    // The slope just typed wins and the other changes its sign: 2 typed against -3 leaves 3 in the
    // other field. It is read back so that the calculation uses what the field shows. A slope of
    // zero counts as opposite to neither sign.
    negateEdit(other);
    readSlope(other, secondSlope);
  }
  const bool down = appliedState == kGradesFalling;
  // The first ray starts at the outer point of the leg whose slope was typed, so enteredSlope
  // belongs to first and secondSlope to second whichever field was edited.
  const AcGePoint3d& first = id == vd::kSlope12 ? pos[0] : pos[2];
  const AcGePoint3d& second = id == vd::kSlope12 ? pos[2] : pos[0];
  AcGePoint3d meet;
  // When the grades do not meet, P2 stays where it is and the fields below are filled from its
  // unchanged position.
  if (intersectSlopeRays(first, second, meet, enteredSlope, secondSlope, down)) {
    pos[1] = meet;
    setEditValue(vd::kX2, pos[1].x);
  }
  setEditValue(vd::kY2, pos[1].y);
  setEditValue(vd::kZ2, pos[1].z);
  // Both differences are P2 minus the outer point, matching how a typed one is added to the outer
  // height: 10, 8 and 11 show -2 and -3.
  setEditValue(vd::kDeltaH12, pos[1].z - pos[0].z);
  setEditValue(vd::kDeltaH23, pos[1].z - pos[2].z);
}
