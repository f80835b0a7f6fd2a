// The number the C runtime's strtod reads at the start of a text, in the "C"
// locale: blanks first, a sign, decimal, exponent, hex, infinity and NaN
// forms, 0 when no number starts the text.
#pragma once

namespace ov {

// strtod(text, nullptr) with a shorter way for plain decimal texts (the
// values of a table's cells, read by the million); the same bits in every
// case. Null reads as 0.
double readReal(const char* text);

}  // namespace ov
