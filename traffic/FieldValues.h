// The values the module's numbers may take: what a dialog field, a pick or
// a stored setting gives is refused outside them, and what a command draws
// is bounded. A value no real road needs (a radius of 1e308, an interval of
// a nanometre) would otherwise be drawn as nothing or as millions of marks.
#pragma once

#include <cmath>
#include <string>

namespace trf {

struct ValueRange {
  double low;
  double high;
  // 0 is taken besides low … high: it stands for a value the command
  // chooses itself (a label height of 0 is the drawing's text size, a
  // radius of 0 a sharp corner).
  bool orZero = false;
  bool holds(double value) const {
    return std::isfinite(value) && ((orZero && value == 0.0) || (value >= low && value <= high));
  }
};

// Lengths: widths, radii, text heights, stations, in drawing units (metres).
inline constexpr double kMaxLength = 100000.0;
inline constexpr ValueRange kLengths{0.0, kMaxLength};
// A length that must not be 0: its fields show three decimals, so less than
// 0.001 would show as 0.000.
inline constexpr ValueRange kPositiveLengths{0.001, kMaxLength};
// The same, or 0 where 0 has a meaning of its own; nothing between 0 and
// what the fields show.
inline constexpr ValueRange kPositiveLengthsOrZero{0.001, kMaxLength, true};
// Stations along an axis (chainage), in drawing units.
inline constexpr ValueRange kStations{0.0, 1.0e7};
// Coordinates of a point in the drawing.
inline constexpr ValueRange kCoordinates{-1.0e8, 1.0e8};
// Ratios and scales.
inline constexpr ValueRange kFactors{0.001, 1000.0};
// A dialog's stored screen position.
inline constexpr ValueRange kScreenPositions{-100000.0, 100000.0};

// The most station marks one stationing run draws: a 100 km axis marked
// every metre.
inline constexpr int kMaxStationMarks = 100000;

// "low … high" for a message ("0, low … high" when 0 is taken too).
std::string rangeText(ValueRange range);

// A dialog field's whole text as a number within the range. A text with an
// unread rest, no finite number or a number outside the range is refused
// with the input error box naming the allowed range; false then, and value
// is unchanged.
bool readFieldValue(const char* text, ValueRange range, double& value);

// The same check for a value read otherwise (a distance in the drawing's
// units, a pick): false with the same box when it is outside the range.
bool checkFieldValue(double value, ValueRange range);

}  // namespace trf
