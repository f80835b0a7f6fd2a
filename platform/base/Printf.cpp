/*
 * Formats in two passes over copies of the argument list, one to measure and one to write, so the
 * text has no fixed length limit.
 */
#include "platform/base/Printf.h"

#include <cstdio>

namespace ov {

std::string vformatPrintf(const char* format, va_list args) {
  if (!format) return {};
  va_list measure;
  va_copy(measure, args);
  const int size = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  va_list write;
  va_copy(write, args);
  // The + 1 covers the terminating null, which lands on the string's own.
  std::vsnprintf(text.data(), text.size() + 1, format, write);
  va_end(write);
  return text;
}

std::string formatPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformatPrintf(format, args);
  va_end(args);
  return text;
}

}  // namespace ov
