// The state code of the three-point value dialog as plain data: its eleven
// two-bit fields, the 43 codes the dialog accepts, the candidates a change
// of one field is tried with, and the parts of the recalculation that
// follow from a code alone (which pairs are shown, which end of a pair
// moves, which values follow, what the arrow buttons press).
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace three {

// Bit offsets of the fields. A value field is 01 open, 10 closed; a lock
// field 01 on, 10 off, 00 while its slope pair is closed; `collinear` 01
// when the three points lie on one line in plan, 10 when not, 00 in codes
// that do not care.
enum Field : unsigned {
  kZ1 = 0,
  kXY1 = 2,
  kZ2 = 4,
  kXY2 = 6,
  kSlope12 = 8,
  kIR1 = 10,
  kZ3 = 12,
  kXY3 = 14,
  kSlope23 = 16,
  kIR2 = 18,
  kCollinear = 20,
};

inline constexpr unsigned kNone = 0, kOpen = 1, kClosed = 2;
inline constexpr unsigned kOn = 1, kOff = 2;
// Every field up to the second lock closed (or off), `collinear` 00: what
// the dialog asks for when no code fits its points.
inline constexpr unsigned kAllClosed = 0xAAAAA;

constexpr unsigned fieldMask(Field f) { return 3u << f; }
constexpr unsigned field(unsigned code, Field f) { return (code >> f) & 3u; }
constexpr unsigned withField(unsigned code, Field f, unsigned value) {
  return (code & ~fieldMask(f)) | (value << f);
}
constexpr bool isOpen(unsigned code, Field f) { return field(code, f) == kOpen; }

// Fields of point i (0..2).
Field zField(int point);
Field xyField(int point);
// Whether point i has an open height or plan position in the code.
bool pointHasOpenValue(unsigned code, int point);

// One of the 43 codes the dialog accepts.
bool isAccepted(unsigned code);
// The accepted codes in which P2 is open in both and the two locks differ:
// the dialog answers them by clicking the other lock button.
bool isCoupling(unsigned code);
// The lock button whose click answers a coupling code, given the modes the
// two lock buttons show (IR1 on button vd::kLockIR1, IR2 on vd::kLockIR2).
int couplingClick(unsigned code, bool lockIR1, bool lockIR2);

// The picture of an arrow button: 0 arrow to the left, 1 to the right,
// 2 plain line; nothing when the code leaves the buttons as they are
// (collinear codes).
struct ArrowPictures {
  int z1z2 = 2;
  int z2z3 = 2;
};
std::optional<ArrowPictures> arrowPictures(unsigned code);

// The four codes a requested code is tried with, first accepted wins: the
// slope pairs open-open, open-closed, closed-open, closed-closed; a closed
// pair clears its lock; the requested code's path decides whether
// `collinear` is kept (paths A, B, C) or cleared (D).
std::array<unsigned, 4> candidates(unsigned requested);
// The four codes the first filling tries: as above, `collinear` always 00.
std::array<unsigned, 4> fillCandidates(unsigned requested);

// The field of a fix or lock button; nothing for other buttons.
std::optional<Field> fieldOfButton(int id);

// The recalculation's view of a general (not collinear) code.
//
// A pair (0: P1-P2, 1: P2-P3) is shown when exactly one of its ends has an
// open value; that end moves, the other is the pair's reference end.
bool pairShown(unsigned code, int pair);
int movingEnd(unsigned code, int pair);     // point index, valid when shown
int referenceEnd(unsigned code, int pair);  // point index, valid when shown
// Slope direction of the pair's shown value: true when its lock is on.
bool falls(unsigned code, int pair);
// The points whose height (z true) or plan position follows a change of
// point i: the neighbours reached through points open in the same value.
std::vector<int> followers(unsigned code, int point, bool z);
// The pick mode of point i's position button: 2 x, y and z; 0 x and y;
// 1 z; nothing when the point has no open value.
std::optional<int> pickMode(unsigned code, int point);
// The buttons an arrow button (vd::kArrow12 or vd::kArrow23) presses in turn.
std::vector<int> arrowPresses(unsigned code, int arrowId);
// The pairs a control without a rule of its own shows: every pair whose
// slope is open (so that a lock click shows the slope with its new sign).
std::vector<int> pairsShownByOtherControls(unsigned code);

}  // namespace three
