#include "platform/cad/ed/Output.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"

int acutPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(args);
    return 0;
  }
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  va_end(args);
  ov::transcript().record(ov::TranscriptKind::Output, std::string(buf.data(), static_cast<std::size_t>(n)));
  return n;
}

int acedPrompt(const char* text) {
  if (text && *text) ov::transcript().record(ov::TranscriptKind::Output, text);
  return RTNORM;
}

int acedAlert(const char* text) {
  ov::transcript().record(ov::TranscriptKind::Alert, text ? text : "");
  return RTNORM;
}
