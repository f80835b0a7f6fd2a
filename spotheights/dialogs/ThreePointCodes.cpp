/*
 * Works on the state of three points packed into one number, with a field for each value, lock and
 * slope. candidates and fillCandidates expand a request into four codes, which isAccepted can
 * check against a fixed list; the other functions read from a code what is shown, which points
 * move together and which buttons to press. Nothing but constant tables is kept between calls.
 * Points count from 0 to 2, and pair i joins points i and i + 1.
 */
#include "spotheights/dialogs/ThreePointCodes.h"

#include <algorithm>
#include <iterator>

#include "spotheights/dialogs/ValueDialogIds.h"

namespace three {
namespace {

// isAccepted refuses a code that is not listed here. Its search is linear, so the order carries no
// meaning.
constexpr unsigned kAccepted[] = {
    0x0252A5, 0x0252A6, 0x0252AA, 0x0255A9, 0x0259A9, 0x026266, 0x0262A5, 0x0262A6, 0x0262AA,
    0x0265A9, 0x0269A9, 0x029299, 0x02959A, 0x02999A, 0x02A25A, 0x02A26A, 0x02A2A5, 0x02A2A6,
    0x02A2AA, 0x02A5A9, 0x02A9A9, 0x0592A5, 0x0592A6, 0x0592AA, 0x0595A9, 0x0599A9, 0x05A299,
    0x05A59A, 0x05A99A, 0x0992A5, 0x0992A6, 0x0992AA, 0x0995A9, 0x0999A9, 0x09A299, 0x09A59A,
    0x09A99A, 0x126296, 0x129269, 0x15A55A, 0x15A95A, 0x19A55A, 0x19A95A,
};

// The presses of the two arrow buttons; codes that differ only in their
// lock fields press alike.
struct Presses {
  unsigned code;
  std::vector<int> z1z2, z2z3;
};
const std::vector<Presses>& pressTable() {
  // arrowPresses takes the first row that matches outside the lock fields, so of two rows
  // differing only there the second would never be reached.
  static const std::vector<Presses> table = {
      {0x0252AA, {}, {vd::kFixZ3, vd::kFixXY3, vd::kFixZ2, vd::kFixXY2}},
      {0x0255A9, {}, {vd::kFixZ3, vd::kFixXY3, vd::kFixZ2}},
      {0x0262AA, {}, {vd::kFixXY3, vd::kFixXY2}},
      {0x0265A9, {}, {vd::kFixXY3, vd::kFixZ2}},
      {0x029299, {vd::kFixZ1}, {vd::kFixZ2}},
      {0x02959A, {vd::kFixZ2, vd::kFixZ1}, {vd::kFixZ2}},
      {0x02A25A,
       {vd::kFixZ2, vd::kFixXY2, vd::kFixZ1, vd::kFixXY1},
       {vd::kFixZ2, vd::kFixXY2, vd::kFixZ3, vd::kFixXY3}},
      {0x02A26A, {vd::kFixXY2, vd::kFixXY1}, {vd::kFixXY2, vd::kFixXY3}},
      {0x02A2A5, {vd::kFixZ1, vd::kFixXY1, vd::kFixZ2, vd::kFixXY2}, {}},
      {0x02A2A6, {vd::kFixXY1, vd::kFixXY2}, {}},
      {0x02A2AA, {vd::kFixZ2}, {vd::kFixZ3}},
      {0x02A5A9, {vd::kFixZ1, vd::kFixZ2}, {vd::kFixZ3}},
      {0x0592A5, {vd::kFixZ1, vd::kFixXY1, vd::kFixZ2}, {}},
      {0x0592A6, {vd::kFixXY1, vd::kFixZ2}, {}},
      {0x0592AA, {vd::kFixZ2}, {vd::kFixZ3, vd::kFixZ2}},
      {0x0595A9, {vd::kFixZ1, vd::kFixZ2}, {vd::kFixZ3, vd::kFixZ2}},
      {0x05A299, {vd::kFixZ1}, {vd::kFixZ2, vd::kFixZ3}},
      {0x05A59A, {vd::kFixZ2, vd::kFixZ1}, {vd::kFixZ2, vd::kFixZ3}},
  };
  return table;
}

constexpr unsigned kLockFields = fieldMask(kIR1) | fieldMask(kIR2);

// The slope pair of a leg closes with its lock.
unsigned withSlopes(unsigned code, unsigned slope12, unsigned slope23) {
  // A closed slope clears the lock of its leg, while an open one leaves the lock as requested.
  code = withField(code, kSlope12, slope12);
  if (slope12 == kClosed) code = withField(code, kIR1, kNone);
  code = withField(code, kSlope23, slope23);
  if (slope23 == kClosed) code = withField(code, kIR2, kNone);
  return code;
}

std::array<unsigned, 4> slopeCandidates(unsigned requested) {
  // The order is fixed: both slopes open, only the first, only the second, none.
  return {withSlopes(requested, kOpen, kOpen), withSlopes(requested, kOpen, kClosed),
          withSlopes(requested, kClosed, kOpen), withSlopes(requested, kClosed, kClosed)};
}

// The arrow of one leg: towards the end with an open value.
int arrowOf(unsigned code, int left, int right) {
  const bool l = pointHasOpenValue(code, left), r = pointHasOpenValue(code, right);
  if (l && !r) return 0;
  if (r && !l) return 1;
  // 2 stands for both ends open or neither.
  return 2;
}

}  // namespace

Field zField(int point) { return point == 0 ? kZ1 : point == 1 ? kZ2 : kZ3; }
Field xyField(int point) { return point == 0 ? kXY1 : point == 1 ? kXY2 : kXY3; }

bool pointHasOpenValue(unsigned code, int point) {
  return isOpen(code, zField(point)) || isOpen(code, xyField(point));
}

bool isAccepted(unsigned code) {
  return std::find(std::begin(kAccepted), std::end(kAccepted), code) != std::end(kAccepted);
}

bool isCoupling(unsigned code) { return code == 0x15A95A || code == 0x19A55A; }

// A code other than 0x15A95A is treated as 0x19A55A, so isCoupling has to be asked first.
int couplingClick(unsigned code, bool lockIR1, bool lockIR2) {
  const bool bothOn = lockIR1 && lockIR2;
  // IR1 off, IR2 on: both on means IR1 was just switched off, so IR2
  // follows; otherwise IR1 follows IR2 back on. The mirror for IR1 on.
  if (code == 0x15A95A) return bothOn ? vd::kLockIR2 : vd::kLockIR1;
  return bothOn ? vd::kLockIR1 : vd::kLockIR2;
}

std::optional<ArrowPictures> arrowPictures(unsigned code) {
  if (field(code, kCollinear) == kOpen) return std::nullopt;
  return ArrowPictures{arrowOf(code, 0, 1), arrowOf(code, 1, 2)};
}

std::array<unsigned, 4> candidates(unsigned requested) {
  // Each mask picks three two-bit fields, and the comparison wants 1 in each. Only these three
  // patterns keep the collinear field as requested; fillCandidates clears it for other requests.
  const bool pathA = (requested & 0x30C3) == 0x1041;      // Z1, XY2, Z3 open
  const bool pathB = (requested & 0xC03C) == 0x4014;      // XY1, Z2, XY3 open
  const bool pathC = (requested & 0x3000F0) == 0x100050;  // P2 open, collinear
  if (pathA || pathB || pathC) return slopeCandidates(requested);
  return fillCandidates(requested);
}

std::array<unsigned, 4> fillCandidates(unsigned requested) {
  return slopeCandidates(withField(requested, kCollinear, kNone));
}

std::optional<Field> fieldOfButton(int id) {
  switch (id) {
    case vd::kFixXY1:
      return kXY1;
    case vd::kFixZ1:
      return kZ1;
    case vd::kLockIR2:
      return kIR2;
    case vd::kLockIR1:
      return kIR1;
    case vd::kFixXY2:
      return kXY2;
    case vd::kFixXY3:
      return kXY3;
    case vd::kFixZ2:
      return kZ2;
    case vd::kFixZ3:
      return kZ3;
    default:
      return std::nullopt;
  }
}

bool pairShown(unsigned code, int pair) {
  // Exactly one of the two points must have an open value; with both or neither the pair is not
  // shown.
  return pointHasOpenValue(code, pair) != pointHasOpenValue(code, pair + 1);
}

// Meaningful only where pairShown holds: the open end moves and the other is the reference. For
// pair 1 with only point 2 open this gives 2, and referenceEnd gives 1.
int movingEnd(unsigned code, int pair) { return pointHasOpenValue(code, pair) ? pair : pair + 1; }
int referenceEnd(unsigned code, int pair) { return pointHasOpenValue(code, pair) ? pair + 1 : pair; }

bool falls(unsigned code, int pair) { return field(code, pair == 0 ? kIR1 : kIR2) == kOn; }

std::vector<int> followers(unsigned code, int point, bool z) {
  const auto open = [&](int i) { return isOpen(code, z ? zField(i) : xyField(i)); };
  std::vector<int> out;
  if (!open(point)) return out;
  // The run stops at the first closed neighbour: with 0 and 2 open but 1 closed, point 0 has no
  // followers. The left side is gathered downwards, 1 before 0 for point 2, hence the sort.
  for (int i = point - 1; i >= 0 && open(i); --i) out.push_back(i);
  for (int i = point + 1; i <= 2 && open(i); ++i) out.push_back(i);
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<int> pickMode(unsigned code, int point) {
  const bool xy = isOpen(code, xyField(point)), z = isOpen(code, zField(point));
  // Both open has to be tested first, or the xy test would answer 0 for it.
  if (xy && z) return 2;
  if (xy) return 0;
  if (z) return 1;
  return std::nullopt;
}

std::vector<int> arrowPresses(unsigned code, int arrowId) {
  // The lock fields are masked out of both codes compared. A code without a row, or an id of
  // neither arrow, gives an empty list.
  const unsigned key = code & ~kLockFields;
  for (const Presses& p : pressTable())
    if ((p.code & ~kLockFields) == key)
      return arrowId == vd::kArrow12 ? p.z1z2 : arrowId == vd::kArrow23 ? p.z2z3 : std::vector<int>{};
  return {};
}

std::vector<int> pairsShownByOtherControls(unsigned code) {
  std::vector<int> out;
  // Only the slope fields decide here, not the open values pairShown looks at.
  if (isOpen(code, kSlope12)) out.push_back(0);
  if (isOpen(code, kSlope23)) out.push_back(1);
  return out;
}

}  // namespace three
