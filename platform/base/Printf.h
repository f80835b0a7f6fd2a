// printf-style formatting into a std::string, for the host calls that take a
// format (acutPrintf, CString::Format, prompts) and for the modules' texts.
#pragma once

#include <cstdarg>
#include <string>

namespace ov {

// The formatted text; empty for a null format or one the C library refuses.
std::string vformatPrintf(const char* format, va_list args);
std::string formatPrintf(const char* format, ...);

}  // namespace ov
