// What the files of the three-point controller (CValueController3) share:
// the dialog's controls by point and by leg, and the state codes it tests.
#pragma once

#include "spotheights/dialogs/ValueDialogIds.h"

namespace threeids {

// Controls of point i (0..2) and pair k (0: P1-P2, 1: P2-P3).
inline constexpr int kEditX[3] = {vd::kX1, vd::kX2, vd::kX3};
inline constexpr int kEditY[3] = {vd::kY1, vd::kY2, vd::kY3};
inline constexpr int kEditZ[3] = {vd::kZ1, vd::kZ2, vd::kZ3};
inline constexpr int kFixZ[3] = {vd::kFixZ1, vd::kFixZ2, vd::kFixZ3};
inline constexpr int kFixXY[3] = {vd::kFixXY1, vd::kFixXY2, vd::kFixXY3};
inline constexpr int kPickButton[3] = {vd::kPick1, vd::kPick2, vd::kPick3};
inline constexpr int kNameEdit[3] = {vd::kName1, vd::kName2, vd::kName3};
inline constexpr int kSlopeEdit[2] = {vd::kSlope12, vd::kSlope23};
inline constexpr int kDeltaEdit[2] = {vd::kDeltaH12, vd::kDeltaH23};

inline constexpr int kMsgFixed = 27;  // "This coordinate is globally fixed ..."
// The collinear codes: the outer points move (P2's height open), P2 moves
// (the outer heights open), and P2 free between two grades falling from or
// rising to it (0x19A95A, the fourth, is what remains).
inline constexpr unsigned kOnLine = 0x126296, kMiddleOnLine = 0x129269, kGradesFalling = 0x15A55A;

}  // namespace threeids
