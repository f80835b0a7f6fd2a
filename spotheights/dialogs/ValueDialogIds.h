// Control ids, templates and bitmaps of the point value dialogs, named once
// for the dialog, its controllers and their tests.
#pragma once

namespace vd {

// Templates by point count.
inline constexpr unsigned kOnePoint = 3015;
inline constexpr unsigned kTwoPoints = 3200;
inline constexpr unsigned kThreePoints = 3003;

inline constexpr int kPreview = 3220;
// Name edits of points 1-3.
inline constexpr int kName1 = 2033, kName2 = 2034, kName3 = 2035;
// Position (pick) buttons of points 1-3.
inline constexpr int kPick1 = 2018, kPick2 = 2019, kPick3 = 2020;
// Numeric edits.
inline constexpr int kX1 = 5000, kY1 = 5001, kZ1 = 5002;
inline constexpr int kX2 = 5003, kY2 = 5004, kZ2 = 5005;
inline constexpr int kSlope12 = 5006, kDeltaH12 = 5007;
inline constexpr int kX3 = 5008, kY3 = 5009, kZ3 = 5010;
inline constexpr int kSlope23 = 5011, kDeltaH23 = 5012;
inline constexpr int kFirstNumEdit = 5000, kLastNumEdit = 5012;
// The X, Y and Z edits of point i (0-2).
inline constexpr int kPointX[3] = {kX1, kX2, kX3};
inline constexpr int kPointY[3] = {kY1, kY2, kY3};
inline constexpr int kPointZ[3] = {kZ1, kZ2, kZ3};
// Labels: one per point (+ its index 0-2) ...
inline constexpr int kNameLabel = 2030, kPositionLabel = 2004, kFixedLabel = 2036;
inline constexpr int kXLabel = 2007, kYLabel = 2010, kZLabel = 2013;
// ... and one per connection (+ its index 0-1).
inline constexpr int kSlopeLabel = 2016, kDeltaHLabel = 3241, kSetFixedLabel = 2039;
inline constexpr int kHelp = 9;
// Fix buttons (padlocks) of the coordinates.
inline constexpr int kFixXY1 = 2041, kFixZ1 = 2042;
inline constexpr int kFixXY2 = 2045, kFixZ2 = 2055;
inline constexpr int kFixXY3 = 2048, kFixZ3 = 2056;
// Lock buttons of the slope pairs ("IR1" beside slope 1-2, "IR2" beside 2-3).
inline constexpr int kLockIR1 = 2044, kLockIR2 = 2043;
// Arrow buttons between heights ("Z1Z2", "Z2Z3") and the three-point
// dialog's button below point 2 that interpolates its height between the
// other two (when both slopes are open).
inline constexpr int kArrow12 = 2049, kArrow23 = 2050, kMiddleHeight = 2051;
// The clicks the dialog hands to its controller.
inline constexpr int kFirstPick = 2018, kLastPick = 2020;
inline constexpr int kFirstFix = 2041, kLastFix = 2056;

// Bitmaps of the module drawn on the buttons.
inline constexpr unsigned kBmpOpen = 3051;       // open padlock
inline constexpr unsigned kBmpClosed = 3049;     // closed padlock
inline constexpr unsigned kBmpLockOn = 3053;     // letter G
inline constexpr unsigned kBmpLockOff = 3052;    // letter S
inline constexpr unsigned kBmpArrowLeft = 3046;  // arrow modes 0, 1, 2
inline constexpr unsigned kBmpArrowRight = 3047;
inline constexpr unsigned kBmpLine = 3048;
inline constexpr unsigned kBmpPick = 3056;
inline constexpr unsigned kBmpMiddleOnLine = 3055;  // three points on a line

}  // namespace vd
