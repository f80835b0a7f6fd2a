/*
 * Tests numbers against a ValueRange: readFieldValue parses a text and leaves refusals to
 * checkFieldValue, whose box names the limits through rangeText.
 */
#include "traffic/FieldValues.h"

#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "traffic/TrafficTexts.h"

namespace trf {

std::string rangeText(ValueRange range) {
  return ov::fw::formatText(range.orZero ? "0, %g … %g" : "%g … %g", range.low, range.high);
}

bool checkFieldValue(double value, ValueRange range) {
  if (range.holds(value)) return true;
  msgBoxError(tx(key::MsgIncorrectUserInput) + "\n" + tx(key::MsgAllowedRange) + " " + rangeText(range));
  return false;
}

bool readFieldValue(const char* text, ValueRange range, double& value) {
  double read = 0.0;
  // The second read accepts nothing but zero: with 0.001 to 100000 and orZero, 0 passes and 0.0005
  // is refused.
  if (ov::fw::readNumberInRange(text, range.low, range.high, read) ||
      (range.orZero && ov::fw::readNumberInRange(text, 0.0, 0.0, read))) {
    value = read;
    return true;
  }
  // No number lies in no range: the box names the range.
  return checkFieldValue(NAN, range);
}

}  // namespace trf
