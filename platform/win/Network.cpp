/*
 * Answers a connection request without touching a network: the request becomes one line of text,
 * is recorded, goes to the interaction driver, and the driver's reply is read as the error code.
 */
#include "platform/win/Network.h"

#include <cstdlib>
#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Error.h"

DWORD WNetAddConnection2(LPNETRESOURCE resource, LPCSTR, LPCSTR userName, DWORD flags) {
  if (!resource || !resource->lpRemoteName) return ERROR_INVALID_PARAMETER;
  std::string request = resource->lpRemoteName;
  if (resource->lpLocalName && *resource->lpLocalName)
    request += " local " + std::string(resource->lpLocalName);
  if (userName && *userName) request += " user " + std::string(userName);
  request += " flags " + std::to_string(flags);
  ov::transcript().record(ov::TranscriptKind::Call, "WNetAddConnection2 " + request);
  const std::string answer = ov::driver().outsideAnswer("WNetAddConnection2", request);
  char* end = nullptr;
  const unsigned long code = std::strtoul(answer.c_str(), &end, 10);
  // strtoul leaves end at the first character it did not take, so "53" passes and "53x" throws. An
  // empty answer skips the check and gives code 0.
  if (!answer.empty() && *end != '\0')
    throw ov::NoAnswerError("WNetAddConnection2 " + request + " takes an error number, not \"" + answer +
                            "\"");
  ov::transcript().record(ov::TranscriptKind::Call, "WNetAddConnection2 -> " + std::to_string(code));
  return static_cast<DWORD>(code);
}
