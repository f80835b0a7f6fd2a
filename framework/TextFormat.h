// Reading and writing numbers in settings texts the way the C runtime's
// scanf and printf formats do ("%d", "%u", "%ld", "%lf"), independent of the
// process locale, and cutting texts to the platform's buffer sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ov::fw {

// Each reads a number at the start of text as scanf would: leading blanks
// are skipped, a sign is allowed, reading stops at the first character that
// does not belong to the number. False, with out untouched, when no number
// starts the text. "%u" takes a negative number modulo 2^32 as scanf does.
// A real that is not finite ("nan", "inf", "1e999") is no number here.
// A number beyond the 32-bit range reads as the nearer end of the range
// (INT32_MIN or INT32_MAX; UINT32_MAX), never wrapped into it.
bool scanInt(std::string_view text, std::int32_t& out);
bool scanUInt(std::string_view text, std::uint32_t& out);
bool scanDouble(std::string_view text, double& out);

// printf with a format and one value, in the "C" locale's notation.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A message text with its one number put in. Message texts come from files
// the user may translate, so they are never used as a format: the first
// conversion in the text ("%d", "%s", "%5.2lf", ...) becomes the number in
// decimal, "%%" becomes "%", every other character (a further conversion
// included) stays as it is.
std::string fillInNumber(std::string_view text, long long value);

// The text cut to at most maxChars characters (UTF-8 code points), as a
// fixed character buffer of maxChars + 1 holds it.
std::string cutToChars(std::string_view text, std::size_t maxChars);

}  // namespace ov::fw
