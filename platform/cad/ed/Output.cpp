#include "platform/cad/ed/Output.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Printf.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"

int acutPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  std::string text = ov::vformatPrintf(format, args);
  va_end(args);
  const int n = static_cast<int>(text.size());
  ov::transcript().record(ov::TranscriptKind::Output, std::move(text));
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

void acedPostCommandPrompt() { ov::transcript().record(ov::TranscriptKind::Prompt, "Command: "); }
