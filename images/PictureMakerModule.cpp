// The image module's library: its application object and the entry point
// the host sends its messages to.
#include "images/PictureMakerApp.h"

namespace {

ov::images::CVexOApp theApp;

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return ov::images::pictureMakerEntryPoint(msg, appId);
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }
