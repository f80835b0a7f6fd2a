#include "images/ProductCore.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/app/Lisp.h"

namespace ov::images {

namespace {

// Calls function with text arguments; the answer when the call ran and
// answered anything.
ResBufPtr invokeCore(const char* function, std::initializer_list<std::string> texts) {
  ResBufPtr args(acutBuildList(RTSTR, function, 0));
  resbuf* tail = args.get();
  for (const std::string& text : texts) {
    tail->rbnext = acutBuildList(RTSTR, text.c_str(), 0);
    tail = tail->rbnext;
  }
  resbuf* answer = nullptr;
  if (acedInvoke(args.get(), &answer) != RTNORM) {
    acutRelRb(answer);
    return nullptr;
  }
  return ResBufPtr(answer);
}

std::optional<std::string> firstText(const ResBufPtr& answer) {
  if (!answer || answer->restype != RTSTR || !answer->resval.rstring || !*answer->resval.rstring) {
    return std::nullopt;
  }
  return std::string(answer->resval.rstring);
}

}  // namespace

std::optional<std::string> coreUserIniPath(const std::string& moduleKey) {
  return firstText(invokeCore("ovax_getUserIniPath", {moduleKey}));
}

std::optional<std::string> coreUserIniFile(const std::string& moduleKey, const std::string& fileName) {
  return firstText(invokeCore("ovax_getUserIniFile", {moduleKey, fileName}));
}

std::optional<std::string> corePathInfo(const std::string& fileName) {
  return firstText(invokeCore("Ovax_pathInfo", {fileName}));
}

}  // namespace ov::images
