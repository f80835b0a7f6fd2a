// The export calls the kernel stand-in recorded in the transcript, in order,
// as its (kbx-calls) lists them.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Transcript.h"

namespace kbxkernel::test {

inline std::vector<std::string> kernelCalls() {
  std::vector<std::string> out;
  for (const std::string& text : ov::transcript().texts(ov::TranscriptKind::Call))
    if (text.rfind("kbx: ", 0) == 0) out.push_back(text.substr(5));
  return out;
}

}  // namespace kbxkernel::test
