// Numbers typed into dialog fields: read from the start of the text, with a
// fixed number of decimals kept as typed.
#pragma once

namespace ov::fw {

// A number from the start of the text (leading blanks skipped, anything
// after the number ignored). A value typed with at most `decimals` decimals
// stays as typed; more decimals are cut: floor(v * 10^decimals) /
// 10^decimals. False when no number can be read.
bool readDecimals(const char* text, int decimals, double& value);
// A number from the start of the text as typed (leading blanks skipped,
// anything after the number ignored); false when none can be read.
bool readNumber(const char* text, double& value);
// The whole text as one finite number (blanks around it allowed), as the
// host's data exchange reads a number field: false for an empty text, a
// text with anything else after the number ("5abc", "1,5"), "nan", "inf"
// and numbers beyond a double's range ("1e400"), so that a field never
// takes a value the user did not type.
bool readWholeNumber(const char* text, double& value);
// The same within [low, high]: the rule of a number field with its range
// check; false with value unchanged otherwise.
bool readNumberInRange(const char* text, double low, double high, double& value);
// The whole text as one whole number from low to high (blanks around it
// allowed), by the host's rule for whole-number fields: false for "5abc",
// "2.5", "1e3" and numbers outside the range.
bool readWholeInteger(const char* text, long long low, long long high, long long& value);

}  // namespace ov::fw
