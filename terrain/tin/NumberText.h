// Numbers typed into fields or kept in the module's text files, read whole:
// a text with a rest that reading would drop ("5abc", "1,5") or a number
// that is not finite ("nan", "inf", "1e999") is no number.
#pragma once

#include <optional>

namespace ov::terrain {

// The number that is the whole text: blanks and line ends around it and,
// when given, the unit's sign after it allowed; none for any other rest
// and for a number that is not finite.
std::optional<double> read_whole_number(const char* text, const char* sign = nullptr);

}  // namespace ov::terrain
