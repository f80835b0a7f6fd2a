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
  if (!ov::fw::readWholeNumber(text, read)) read = NAN;
  if (!checkFieldValue(read, range)) return false;
  value = read;
  return true;
}

}  // namespace trf
