// White space as the C runtime's isspace sees it in the "C" locale: blank,
// tab, line feed, vertical tab, form feed and carriage return. Bytes above
// 0x7F (a no-break space, any byte of a UTF-8 sequence, Windows-1252 letters)
// are never white space, so trimming never cuts a character in half.
#pragma once

#include <string_view>

namespace ov {

constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without its leading and trailing white space.
std::string_view trimBlanks(std::string_view text);
// The text without its trailing white space.
std::string_view trimTrailingBlanks(std::string_view text);

}  // namespace ov
